/*
 * Parses the size list into a dictionary shared by the whole run, which ModuleLoader reads through
 * data() for its length test. Each analyze builds a fresh table, so a caller that kept an earlier
 * one does not see the new sizes.
 */
#include "com/jostrel/loader/UiConfigAnalyzer.h"

#include "edition/ResetRegistry.h"
#include "flash/core/Registration.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

namespace com::jostrel::loader {
namespace {
edition::PreloaderStatic<std::shared_ptr<flash::utils::Dictionary>> sizes;
}

UiConfigAnalyzer::UiConfigAnalyzer(std::shared_ptr<flash::Function> onCompleteCall)
    : DataAnalyzer(std::move(onCompleteCall)) {}

std::shared_ptr<flash::utils::Dictionary> UiConfigAnalyzer::data() {
    return *sizes;
}

void UiConfigAnalyzer::analyze(const flash::Value& data) {
    const auto document = flash::create<flash::xml::XML>(data);
    auto table = flash::create<flash::utils::Dictionary>();
    // Set only after the document has parsed, so a parse error leaves the earlier table in use.
    sizes = table;
    const auto items = document->descendants(u"Item");
    // When a name occurs twice, the later size wins. A size that converts to 0 counts as unlisted
    // in ModuleLoader's test, so that file passes at any length.
    for (const auto& item : items->items())
        table->set(flash::Value(item->attribute(u"name")), flash::Value(flash::Value(item->attribute(u"size")).toInt32()));
    onAnalyzeComplete();
}

namespace {
const auto registration =
    flash::Registration<UiConfigAnalyzer>(u"com.jostrel.loader.UiConfigAnalyzer", u"com.jostrel.loader.DataAnalyzer",
                                          "preloader")
        .constructor<std::shared_ptr<flash::Function>>(nullptr)
        .staticAccessor(u"data", &UiConfigAnalyzer::data);
}  // namespace

}  // namespace com::jostrel::loader
