// The base of every framework widget: two-phase creation, the change cycle with nested batches, a
// logical size beside the drawn one, whole-pixel positions, tip settings and one dispose chain.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com/jostrel/ui/core/Disposeable.h"
#include "com/jostrel/ui/core/ITipedDisplay.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/geom/Point.h"

namespace com::jostrel::ui::core {

class Component : public flash::display::Sprite, public Disposeable, public ITipedDisplay {
public:
    inline static const std::u16string P_height = u"height";
    inline static const std::u16string P_tipData = u"tipData";
    inline static const std::u16string P_tipDirction = u"tipDirction";
    inline static const std::u16string P_tipGap = u"tipGap";
    inline static const std::u16string P_tipStyle = u"tipStyle";
    inline static const std::u16string P_width = u"width";
    inline static const std::u16string DISPOSE = u"dispose";

    // First creation phase: every field at its default. create<Component>() then runs init.
    Component();
    ~Component() override;

    const std::u16string& stylename() const { return _stylename; }
    void setStylename(std::u16string value) { _stylename = std::move(value); }
    // The window groups the component belongs to; none in the base.
    virtual std::vector<std::u16string> groups() const;
    std::shared_ptr<flash::display::DisplayObject> asDisplayObject() override;

    virtual void beginChanges();
    virtual void commitChanges();
    virtual std::shared_ptr<flash::geom::Point> getMousePosition();
    void dispose() override;
    virtual void draw();
    // The cached snapshot at the logical size; reflesh frees it and draws a new one.
    virtual std::shared_ptr<flash::display::BitmapData> getBitmapdata(bool reflesh = false);

    // Logical size: what subclasses lay out with; setting it never scales the sprite.
    double width() const override { return _width; }
    void setWidth(double value) override;
    double height() const override { return _height; }
    void setHeight(double value) override;
    // The drawn size: the bounds of everything shown, scale included.
    double displayWidth() const;
    double displayHeight() const;

    int32_t id() const { return _id; }
    void setId(int32_t value) { _id = value; }
    virtual void move(double xpos, double ypos);
    // Whole pixels, halves toward positive infinity; the first value is kept in _initX/_initY.
    void setX(double value) override;
    void setY(double value) override;

    flash::Value tipData() const override { return _tipData; }
    void setTipData(const flash::Value& value) override;
    std::u16string tipDirctions() const override { return _tipDirction; }
    void setTipDirctions(const std::u16string& value) override;
    int32_t tipGapV() const override { return _tipGapV; }
    void setTipGapV(int32_t value) override;
    int32_t tipGapH() const override { return _tipGapH; }
    void setTipGapH(int32_t value) override;
    std::u16string tipStyle() const override { return _tipStyle; }
    void setTipStyle(const std::u16string& value) override;
    bool isFollowMouse() const override { return _isFollowMouse; }
    void setIsFollowMouse(bool value) override { _isFollowMouse = value; }
    std::shared_ptr<flash::geom::Point> startPoint() const override { return _startPoint; }
    void setStartPoint(const std::shared_ptr<flash::geom::Point>& value) override { _startPoint = value; }

    bool disabled() const { return _disabled; }
    virtual void setDisabled(bool value);
    // Detaches the component; with dispose true it is disposed as well.
    virtual void removeFromParent(bool dispose = false);

    // The current change set (keys as properties, each true); none once disposed.
    const std::shared_ptr<flash::Object>& changedPropeties() const { return _changedPropeties; }
    // groups as the runtime's Array of texts, for access by name.
    flash::Value groupsValue() const;

    // By name, an edition whose component base lacks a member finds nothing there.
    flash::Value getProperty(std::u16string_view name) override;
    void setProperty(std::u16string_view name, const flash::Value& value) override;
    bool hasProperty(std::u16string_view name) const override;
    flash::Value callProperty(std::u16string_view name, std::span<const flash::Value> args = {}) override;

    bool isDie = false;
    bool isAddToPool = false;

protected:
    // Second creation phase; a subclass that does more once the base part is built overrides
    // initialize, calls this one, then does its own work.
    void initialize() override;
    virtual void init();
    virtual void addChildren() {}
    virtual void addTopChildren() {}
    virtual void invalidate();
    virtual void onPropertiesChanged(std::optional<std::u16string_view> propName = std::nullopt);
    virtual void onProppertiesUpdate();
    virtual void onPosChanged() {}
    bool hasChangedKey(std::u16string_view key) const;
    // A member by name that the running edition's copy of the class lacks; subclasses add theirs.
    virtual bool absentInEdition(std::u16string_view name) const;

    std::shared_ptr<flash::display::BitmapData> _bitmapdata;
    int32_t _changeCount = 0;
    double _height = 0;
    int32_t _id = -1;
    flash::Value _tipData;
    std::u16string _tipDirction;
    int32_t _tipGapV = 0;
    int32_t _tipGapH = 0;
    std::u16string _tipStyle;
    double _width = 0;
    bool _isFollowMouse = true;
    double _initX;
    double _initY;
    bool _disabled = false;
    std::shared_ptr<flash::Object> _changedPropeties;

private:
    std::u16string _stylename;
    std::shared_ptr<flash::geom::Point> _startPoint;
};

}  // namespace com::jostrel::ui::core
