// The launcher's start-up: the real edition movies loaded with movie parameters against the
// stand-in server, up to the account check or the missing-site path and its return step.
#include <gtest/gtest.h>

#include "preloader/LaunchFixture.h"

using edition::EditionId;
using launchtest::LaunchFixture;

namespace {

class LoadingStart : public LaunchFixture {};

}  // namespace

TEST_F(LoadingStart, SmokeReachesTheAccountCheck) {
    ASSERT_TRUE(start(EditionId::PortugueseA, pageParams()));
    ASSERT_TRUE(runTo(Loading::Road::AccountCheck)) << (uncaught.empty() ? "" : uncaught.back());
}
