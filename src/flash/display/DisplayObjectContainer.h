// A display object that holds an ordered list of children, drawn and hit from the last one down.
#pragma once
#include <memory>
#include <vector>

#include "flash/display/InteractiveObject.h"

namespace flash::display {

class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    // Adding a child that is already here moves it to the top; one from another parent moves here.
    std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int32_t index);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child);
    std::shared_ptr<DisplayObject> removeChildAt(int32_t index);
    void removeChildren(int32_t beginIndex = 0, int32_t endIndex = 0x7fffffff);
    std::shared_ptr<DisplayObject> getChildAt(int32_t index) const;
    std::shared_ptr<DisplayObject> getChildByName(const std::u16string& name) const;
    int32_t getChildIndex(const std::shared_ptr<DisplayObject>& child) const;
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int32_t index);
    void swapChildren(const std::shared_ptr<DisplayObject>& a, const std::shared_ptr<DisplayObject>& b);
    void swapChildrenAt(int32_t a, int32_t b);
    // True for the container itself and every descendant.
    bool contains(const std::shared_ptr<DisplayObject>& child) const;
    bool containsObject(const DisplayObject* object) const;
    int32_t numChildren() const { return static_cast<int32_t>(children_.size()); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren() const { return tabChildren_; }
    void setTabChildren(bool v) { tabChildren_ = v; }

    // The child a movie's timeline placed at that depth, and placement by depth order.
    std::shared_ptr<DisplayObject> childAtDepth(int32_t depth) const;
    void placeAtDepth(const std::shared_ptr<DisplayObject>& child, int32_t depth);

    geom::Rect localBounds(bool withStrokes) const override;
    bool childrenHit(double localX, double localY) const override;

private:
    friend class DisplayObject;

    // Points each child at the clip layer whose range it stands in, after `changed` came, left or
    // took another depth or clip depth.
    void assignClips(const DisplayObject* changed);
    void checkChild(const std::shared_ptr<DisplayObject>& child) const;
    size_t indexOf(const DisplayObject* child) const;
    void attach(const std::shared_ptr<DisplayObject>& child, size_t index);
    std::shared_ptr<DisplayObject> detachAt(size_t index);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool hasClips_ = false;  // some child is a clip layer
    bool mouseChildren_ = true;
    bool tabChildren_ = true;
};

}  // namespace flash::display
