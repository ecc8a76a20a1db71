/*
 * Builds a platform's config text by filling placeholders in two fixed templates. render first
 * makes the NODE entries through node, then puts them into the settings, fills the remaining
 * placeholders, and wraps the result in the root element that the switches ask for. The faults are
 * worked in along the way, except for the cut that breaks the XML, which comes last.
 */
#include "gameserver/ConfigTemplate.h"

#include <string_view>

namespace gameserver {
namespace {

// The settings a launcher reads, with an UPLOAD_PATH that keeps its addresses and a backup path
// behind the servers' old port 8080.
constexpr std::string_view kSettings = R"(    <VERSION value="@VERSION@"/>
    <REQUEST_PATH value="@ORIGIN@/@ID@/s1/@SERVICE@"/>
    <TEMPLATE_PATH value="@ORIGIN@/@ID@/s1/template/"/>
    <ResourcePath value="@ORIGIN@/@ID@/s1/@RESOURCES@"/>
    <Backup_ResourcePath value="http://127.0.0.1:8080/@ID@/s1/@RESOURCES@"/>
    <LANGUAGE value="@LANGUAGE@"/>
    <UPLOAD_PATH value="@ORIGIN@/@ID@/upload/">
      <UPLOAD_SERVER value="@ORIGIN@/@ID@/upload/server/"/>
    </UPLOAD_PATH>
    <SocktPath value=""/>
    <NODES>
@NODES@    </NODES>
)";

// Filled once per NODE. The return page ends in a slash, so the STEAMSITE value becomes that page
// followed by "steam".
constexpr std::string_view kNode = R"(      <NODE site="@SITE@">
        <CLIENT_LOGIN_NAME value="Vandrel @SITE@"/>
        <SITE value="@RETURN@"/>
        <STEAMSITE value="@RETURN@steam"/>
        <RSAKey PublicKeyModulus="@MODULUS@" publicExponent="@EXPONENT@"/>
        <SWITCHS/>
      </NODE>
)";

void replaceAll(std::string& text, std::string_view name, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains the placeholder
    // itself is not replaced again. The name must not be empty.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
        text.replace(at, name.size(), value);
}

std::string node(const ConfigFacts& facts, const std::string& site, const std::string& modulus,
                 const std::string& exponent) {
    std::string out(kNode);
    replaceAll(out, "@SITE@", site);
    replaceAll(out, "@RETURN@", ConfigTemplate::returnPage(facts));
    replaceAll(out, "@MODULUS@", modulus);
    replaceAll(out, "@EXPONENT@", exponent);
    return out;
}

}  // namespace

std::string ConfigTemplate::returnPage(const ConfigFacts& facts) { return facts.origin + "/" + facts.platformId + "/"; }

std::string ConfigTemplate::render(const ConfigFacts& facts) {
    const ConfigSwitches& s = facts.switches;
    std::string nodes;
    const bool keyed = s.siteKey;
    // Without siteKey the attributes stay but are empty, and just for the platform's own node; the
    // other sites keep the real key.
    if (s.siteNode) nodes += node(facts, facts.site, keyed ? facts.modulus : "", keyed ? facts.exponent : "");
    for (const auto& other : facts.otherSites) nodes += node(facts, other, facts.modulus, facts.exponent);
    // A second node needs the first: with siteNode off, secondSiteNode has no effect. It stands
    // last, behind the other sites.
    if (s.siteNode && s.secondSiteNode) nodes += node(facts, facts.site, facts.otherModulus, facts.otherExponent);

    std::string settings(kSettings);
    // The nodes arrive already filled, and their placeholder names do not occur in the settings,
    // so the replacements below leave them alone.
    replaceAll(settings, "@NODES@", nodes);
    replaceAll(settings, "@VERSION@", kVersion);
    replaceAll(settings, "@SERVICE@", kServiceFolder);
    replaceAll(settings, "@RESOURCES@", kResourceFolder);
    replaceAll(settings, "@ID@", facts.platformId);
    replaceAll(settings, "@LANGUAGE@", facts.language);
    replaceAll(settings, "@ORIGIN@", facts.origin);

    // The root's own attribute names the server too; a launcher leaves it as it is.
    const std::string rootAttribute = " root=\"" + facts.origin + "/" + facts.platformId + "/s1/\"";
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    // rootIsConfig is tested first and so wins over configElement being false.
    if (s.rootIsConfig)
        out += "<config" + rootAttribute + ">\n" + settings + "</config>\n";
    else if (!s.configElement)
        out += "<root" + rootAttribute + ">\n  <settings>\n" + settings + "  </settings>\n</root>\n";
    else
        out += "<root" + rootAttribute + ">\n  <config>\n" + settings + "  </config>\n</root>\n";
    // Half the text, rounded down, loses the closing root tag: 3001 bytes become 1500.
    if (!s.wellFormed) out.resize(out.size() / 2);
    return out;
}

}  // namespace gameserver
