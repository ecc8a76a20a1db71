// The framework's static client settings: the server roots, language, site and game directory, the
// version table, the style constants, and every resource address built from them.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "edition/ResetRegistry.h"
#include "flash/core/Array.h"
#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/core/Value.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Dictionary.h"

namespace flash::display {
class DisplayObjectContainer;
}

namespace com::jostrel::ui {

namespace vo {
class FileVo;
}

class ComponentSetting final : public flash::Object {
public:
    // A text setting: null while unset.
    using TextSetting = edition::PreloaderStatic<flash::Value>;
    template <class T>
    using Setting = edition::PreloaderStatic<T>;

    // Run-time settings, filled by the launcher from the movie parameters and the config.
    inline static TextSetting CLIENT_BASE{flash::null};  // put before every fetch address without "://"
    inline static Setting<bool> ISFROMHTTPS{false};
    inline static TextSetting RESOURCE_PATH{flash::Value(u"")};
    inline static TextSetting TEMPLATE_PATH{flash::null};
    inline static TextSetting REQUEST_PATH{flash::null};
    inline static TextSetting VERTION_PATH{flash::null};
    inline static TextSetting BACKUP_RESOURCE_PATH{flash::null};
    inline static TextSetting LANGUAGE{flash::null};
    inline static TextSetting SITE{flash::null};
    inline static Setting<double> LOGIN_RND{std::numeric_limits<double>::quiet_NaN()};
    inline static Setting<bool> STEAM{false};
    inline static TextSetting LOGIN_TYPE{flash::Value(u"1")};

    // Resolver hooks that only the game client sets.
    inline static Setting<std::shared_ptr<flash::Function>> ResloveConfigZipPathCall{nullptr};
    inline static Setting<std::shared_ptr<flash::Function>> ResloveConfigUISourcePathCall{nullptr};
    inline static Setting<std::shared_ptr<flash::Function>> ResloveConfigXMLPathCall{nullptr};
    inline static Setting<std::shared_ptr<flash::Function>> storyMoviePathCall{nullptr};

    // Style values that the widgets and the game client read.
    inline static Setting<int32_t> BUTTON_PRESS_START_TIME{500};
    inline static Setting<int32_t> BUTTON_PRESS_STEP_TIME{100};
    inline static Setting<uint32_t> DISPLACEMENT_OFFSET{1};
    inline static Setting<std::u16string> BITMAPDATA_TAG_NAME{u"bitmapData"};
    inline static Setting<std::u16string> BITMAP_TAG_NAME{u"bitmap"};
    inline static Setting<double> COMBOBOX_HIDE_TIME{0};
    inline static Setting<double> COMBOBOX_SHOW_TIME{0.5};
    static std::shared_ptr<flash::Function> COMBOBOX_HIDE_EASE_FUNCTION();
    static void setCOMBOBOX_HIDE_EASE_FUNCTION(std::shared_ptr<flash::Function> ease);
    static std::shared_ptr<flash::Function> COMBOBOX_SHOW_EASE_FUNCTION();
    static void setCOMBOBOX_SHOW_EASE_FUNCTION(std::shared_ptr<flash::Function> ease);
    inline static Setting<std::shared_ptr<flash::display::DisplayObjectContainer>> COMBOX_LIST_LAYER{nullptr};
    inline static Setting<std::u16string> SIMPLE_ALERT_STYLE{u"SimpleAlert"};
    inline static Setting<std::u16string> FUNCTION_ALERT_STLE{u"FunctionAlert"};
    inline static Setting<std::u16string> USEBINDPOINT_ALERT_STYLE{u"UseBindPointAlertStyle"};
    inline static Setting<std::u16string> CHATINVIE_ALERT_STYLE{u"ChatInvieAlertStyle"};
    inline static Setting<std::u16string> USEBINDPOINT_WITHCHOICE_AUTOLAYOUT_ALERT_STYLE{
        u"UseBindPointWithChoiceAutoLayoutAlertStyle"};
    inline static Setting<std::u16string> WITHCHOICE_ALERT_STYLE{u"WithChoiceAlertStyle"};
    inline static Setting<std::u16string> SIMPLE_BITMAP_BUTTON_FILTER{u"null,lightFilter,null,grayFilter"};
    inline static Setting<int32_t> ALERT_BUTTON_GAPE{30};
    inline static Setting<int32_t> SCROLL_UINT_INCREMENT{1};
    inline static Setting<int32_t> SCROLL_BLOCK_INCREMENT{20};
    inline static Setting<bool> useStage3D{false};
    inline static Setting<int32_t> roleNum{0};
    // A key of the login-ticket service: a setting whose default is the value the edition shipped with.
    inline static Setting<std::u16string> KEY{u"Qa7TmZ3kLp9VxR2c"};

    inline static const std::u16string ALPHA_LAYER_FILTER = u"alphaLayerGilter";
    inline static const std::u16string MD5_FILE_NAME = u"resouececheck.sq";
    inline static const std::u16string CODE_MD5_FILE_NAME = u"code_md5.dat";
    inline static const std::u16string RES_MD5_FILE_NAME = u"res_md5.dat";
    inline static const std::u16string CORE_MODULE_NAME = u"core.xml";
    static constexpr bool SWITCH_LOWER_CASE = true;
    inline static const std::u16string TICKET_REQUEST_PATH = u"http://192.168.1.200:8080/support/gameLogin.action";

    // The no-md5 marker: the version of an address that the table lacks.
    inline static const std::u16string NO_MD5 = u"quillon";
    // Bytes 5 to 36 of a resource that begins with its check header hold its md5.
    static constexpr uint32_t CHECK_HEADER_MD5_AT = 5;

    // The version table: absolute address to a FileVo (lineage A) or an md5 text (lineage B).
    static std::shared_ptr<flash::utils::Dictionary> md5Dic();
    static void setMd5Dic(std::shared_ptr<flash::utils::Dictionary> table);
    // The md5 texts of the resources that begin with the check header.
    static std::shared_ptr<flash::Array> MD5_OBJECT();
    static void setMD5_OBJECT(std::shared_ptr<flash::Array> list);
    static std::shared_ptr<flash::utils::Dictionary> checkMD5();
    static void setCheckMD5(std::shared_ptr<flash::utils::Dictionary> table);

    // Path builders.
    static std::u16string getUISourcePath(std::u16string_view name);
    static std::u16string getUIConfigZIPPath();
    static std::u16string getUIConfigXMLPath(std::u16string_view name);
    static std::u16string LanguagePath();
    static std::u16string NamesLibPath();
    static std::u16string newbieConfigPath();
    static std::u16string newGuildHelpPath();
    static std::u16string getProjectSourcePath(std::u16string_view path);
    static std::u16string getUISizeXMLPath();
    static std::u16string ZhanPath();
    static std::u16string AgentZhanPath();
    static std::u16string templatePath();
    static std::u16string getOuterCityMapsData(int32_t id);
    static std::u16string getOuterCityTilesData(int32_t id);
    static std::u16string mapNameMoviePath(int32_t id);
    static std::u16string getBattleMapPath(int32_t id);
    static std::u16string getStoryMoviePath();

    // Version operations.
    static std::u16string getMD5FilePathByUrl(std::u16string_view url);
    static std::u16string getMD5FileNameByFilePath(std::u16string_view url);
    // The md5 of the url's resource; "" for an empty url and the marker for one the table lacks.
    static std::u16string getUrlMd5(std::u16string_view url);
    static std::shared_ptr<vo::FileVo> getFileVo(std::u16string_view path);
    static std::u16string getMD5Url(std::u16string_view path);
    static void initWorkedResourcePath();
    static bool checkNeedAnalyzeMd5(std::u16string_view md5);
    // Whether the buffer holds the md5 text from byte 5 on; moves the buffer's read position.
    static bool compareMD5(flash::utils::ByteArray* bytes, std::u16string_view md5);

    // Site tests (lineage A).
    static bool isZhanQu();
    static bool isQuillon();

private:
    static std::u16string resourceOrRelative(std::u16string_view path);
    static std::u16string uiFolder();
};

}  // namespace com::jostrel::ui
