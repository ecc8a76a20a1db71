/*
 * Picks which preloader file in the app serves a server of the given size: the base size takes the
 * base file, another size its own edition if stored, and the rest the base file with a warning.
 */
#include "host/EditionChoice.h"

#include "flash/core/NumberText.h"

namespace host {

std::u16string EditionChoice::editionFile(int64_t size) { return u"game/Loading_" + flash::intToString(size) + u".swf"; }

EditionChoice EditionChoice::forSize(int64_t n, const std::function<bool(const std::u16string&)>& stored) {
    if (n <= 0) return {BASE_FILE, std::nullopt};
    const std::u16string size = flash::intToString(n);
    if (n == PATCHED_FROM_LEN) return {BASE_FILE, u"versão do jogo deste servidor: a mesma do Brasil"};
    // Size 250000 looks for "game/Loading_250000.swf".
    const std::u16string own = editionFile(n);
    if (stored(own)) return {own, u"versão do jogo deste servidor: " + size + u" bytes (versão própria no app)"};
    return {BASE_FILE, u"AVISO: Loading.swf deste servidor é de uma versão que o app ainda não conhece (" + size +
                           u" bytes). Usando a do Brasil; se não abrir, mande este log."};
}

}  // namespace host
