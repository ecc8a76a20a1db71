// The desktop-client flag: the desktop type learnt from the hosting page or from the movie
// parameter logintype; the login and create requests send isDesktop as their field client.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/core/Object.h"

namespace manager {

class DesktopManager final : public flash::Object {
    struct Token {};

public:
    static constexpr int32_t LOGIN_OLD = 2;  // editions with DesktopTypeWrite::OldNew
    static constexpr int32_t LOGIN_NEW = 4;

    explicit DesktopManager(Token);
    // Made on first use; lives for the run of the preloader.
    static std::shared_ptr<DesktopManager> Instance();

    // With a page: the page's answer "SetIsDesktop" is heard first, then "IsDesktop" is asked,
    // so that an answer given during the call counts.
    void checkIsDesktop();
    int32_t desktopType() const { return type_; }
    // Editions with DesktopTypeWrite::Setter; the others lack it.
    void setDesktopType(int32_t type);
    bool isDesktop() const;
    void backToLogin();
    // Editions with DesktopTypeWrite::OldNew; the others lack them.
    void loginOld();
    void loginNew();

private:
    int32_t type_ = 0;
};

}  // namespace manager
