// What character creation does differently per edition, as data; every field defaults to the base edition.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "edition/EditionId.h"

namespace edition {

// Where a field of the one-page screen's style set stands, and how big it is.
struct StyleBox {
    double x, y, width, height;
};

// The creation screen an edition shows: the one-page screen of lineage A or the two-step one of lineage B.
enum class CreationDesign { OnePage, TwoStep };

struct RegisterProfile {
    CreationDesign design = CreationDesign::OnePage;

    // The name tests: the two-step screen trims the blanks at both ends of the name; this key's
    // text follows the empty, short and long messages directly (none: nothing follows them).
    bool trimsName = false;
    std::optional<std::u16string> lengthHintKey;

    // The create request "visualizeregister": the fields beyond the shared ones, and the priority
    // its request record carries.
    bool sendsJumpnovice = true;
    bool sendsPlayfb = false;
    int32_t requestPriority = 0;

    // The success chain: the page events through ExternalInterfaceManager.setFirstLeave, or called
    // one by one (then "CompleteRegistration" with the site code too, where the edition has it).
    bool pageEventsThroughManager = true;
    bool callsCompleteRegistration = false;
    // The novice progress saved: NEWBIE_NAMEEND, or NEWBIE_GOTOCASTLE for a record flagged
    // isSkipNewbie and 0 for any other.
    bool noviceBySkipFlag = false;

    // The publisher notification: site codes whose first piece before "_" is this one notify the
    // server for the number after it; "{0}" in the address stands for that number.
    std::u16string notifySite = u"tesmir";
    std::u16string notifyServer = u"http://notify{0}.tesmir.example/";

    // The one-page screen: its net-tips banners, an input restriction of its own for the name field
    // (none: the style set's), and whether the figure clip and the name backdrop are released deep.
    bool hasNetTipsBanners = true;
    std::optional<std::u16string> nameRestrict;
    bool deepReleasesArtClips = true;
    // Its style set: the name field and the description line.
    StyleBox nameField{985, 590, 153, 25};
    StyleBox describeLine{913, 627, 200, 20};

    // The two-step screen's style set: the name label's place and size (its width shows, its height
    // gives way to the art's own), and the icon rectangles of the back, enter and confirm buttons.
    StyleBox nameLabel{115, 39, 120, 31};
    std::u16string backIconRect = u"4,34,31,17,13";
    std::u16string enterIconRect = u"45,128,17,35,13";
    std::u16string confirmIconRect = u"72,77,17,35,13";

    // The profile of one edition; the differences are set in RegisterProfile.cpp.
    static RegisterProfile of(EditionId id);
};

}  // namespace edition
