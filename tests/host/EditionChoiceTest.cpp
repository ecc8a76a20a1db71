/*
 * Checks how the probed byte size of a server's Loading.swf picks the game file and the log line,
 * with the usual file as fallback.
 */
#include "host/EditionChoice.h"

#include <gtest/gtest.h>

namespace host {

TEST(EditionChoice, ByProbedSize) {
    // Plays the app's own files with a single extra edition, so size 123 finds no file and falls
    // back with a warning.
    const auto stored = [](const std::u16string& file) { return file == u"game/Loading_250000.swf"; };
    struct Case { int64_t size; std::u16string file; std::optional<std::u16string> line; };
    const std::vector<Case> cases = {
        {250000, u"game/Loading_250000.swf", u"versão do jogo deste servidor: 250000 bytes (versão própria no app)"},
        {244783, u"game/Loading.swf", u"versão do jogo deste servidor: a mesma do Brasil"},
        {0, u"game/Loading.swf", std::nullopt},  // a failed or unanswered probe
        {123, u"game/Loading.swf",
         u"AVISO: Loading.swf deste servidor é de uma versão que o app ainda não conhece (123 bytes). Usando a do "
         u"Brasil; se não abrir, mande este log."},
    };
    for (const auto& c : cases) {
        const auto choice = EditionChoice::forSize(c.size, stored);
        EXPECT_EQ(choice.file, c.file) << c.size;
        // A failed probe must stay silent, hence no line rather than an empty one.
        EXPECT_EQ(choice.logLine, c.line) << c.size;
    }
}

}  // namespace host
