/*
 * Keeps an ordered list of children, the last on top, and changes its membership through attach
 * and detachAt. These hold the list, the child's parent_ and the clip layers in step, mark the
 * render record and send the added and removed events. Listeners run in the middle of both and may
 * change the tree, so objects are kept alive and positions checked again afterwards. Objects
 * placed by a timeline share the list with those placed by code and are inserted by depth.
 */
#include "flash/display/DisplayObjectContainer.h"

#include <algorithm>

#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"

namespace flash::display {
namespace {

ArgumentError notAChild() {
    return ArgumentError(u"Error #2025: The supplied DisplayObject must be a child of the caller.", 2025);
}

// The object and its descendants, parents first.
void collectTree(const std::shared_ptr<DisplayObject>& object, std::vector<std::shared_ptr<DisplayObject>>& out) {
    out.push_back(object);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(object.get()))
        for (const auto& child : c->children()) collectTree(child, out);
}

void sendToTree(const std::shared_ptr<DisplayObject>& object, const std::u16string& type) {
    std::vector<std::shared_ptr<DisplayObject>> tree;
    // The tree is listed before any event goes out, with references held, so listeners may change
    // it. An object removed meanwhile still gets the event; one added meanwhile is not listed.
    collectTree(object, tree);
    for (const auto& o : tree) {
        events::Event e(type);
        o->dispatchEvent(e);
    }
}

}  // namespace

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children held elsewhere outlive the container, and their plain pointers to it and to sibling
    // clip layers would dangle.
    for (const auto& c : children_) c->parent_ = nullptr, c->clipMask_ = nullptr;
}

void DisplayObjectContainer::assignClips(const DisplayObject* changed) {
    // With no clip layer before and none in changed, no assignment can differ, so plain containers
    // skip the pass.
    if (!hasClips_ && !(changed && changed->clipDepth_ > 0)) return;
    std::vector<const DisplayObject*> clips;
    for (const auto& c : children_)
        if (c->clipDepth_ > 0) clips.push_back(c.get());
    hasClips_ = !clips.empty();
    // Ranges go by depth, not by place in the list; objects placed by code stand in none.
    for (const auto& c : children_) {
        const int32_t depth = c->timelineDepth_;
        const DisplayObject* inner = nullptr;
        // The layer with the greatest depth below the child wins. With a layer at 2 clipping to 5
        // and one at 3 clipping to 4, a child at 4 gets the layer at 3, a child at 5 the one at 2.
        // A layer is always lower than what it clips, so chains of clipMask_ end.
        if (depth > 0)
            for (const DisplayObject* k : clips)
                if (k != c.get() && k->timelineDepth_ > 0 && k->timelineDepth_ < depth && depth <= k->clipDepth_ &&
                    (!inner || k->timelineDepth_ > inner->timelineDepth_))
                    inner = k;
        if (c->clipMask_ == inner) continue;
        c->clipMask_ = const_cast<DisplayObject*>(inner);
        c->renderChanged(render::RenderRecord::Placement);
    }
}

void DisplayObjectContainer::checkChild(const std::shared_ptr<DisplayObject>& child) const {
    if (!child) throw errors::nullParameter(u"child");
    // containsObject counts the object itself, so this test comes first to give its own error. The
    // ancestor test after it prevents loops, in which walks along parent links would not end.
    if (child.get() == this) throw ArgumentError(u"Error #2024: An object cannot be added as a child of itself.", 2024);
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(child.get()); c && c->containsObject(this))
        throw ArgumentError(
            u"Error #2150: An object cannot be added as a child to one of it's children (or children's children, "
            u"etc.).",
            2150);
    if (dynamic_cast<const Stage*>(child.get()))
        throw IllegalOperationError(u"Error #2069: The Stage class does not implement this property or method.", 2069);
}

size_t DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return i;
    return children_.size();
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    checkChild(child);
    // Adding a present child only moves it to the top, with no events; the count does not grow,
    // hence the last index is numChildren() - 1.
    if (child->parent_ == this) {
        setChildIndex(child, numChildren() - 1);
        return child;
    }
    return addChildAt(child, numChildren());
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child,
                                                                  int32_t index) {
    checkChild(child);
    if (child->parent_ == this) {
        if (index < 0 || index >= numChildren()) throw errors::indexOutOfBounds();
        setChildIndex(child, index);
        return child;
    }
    // A newcomer may also go one past the last index. Checked before the old parent lets go, so a
    // bad index changes nothing.
    if (index < 0 || index > numChildren()) throw errors::indexOutOfBounds();
    if (auto* old = child->parent_) old->removeChild(child);
    // Removal listeners may have shortened this list, so the index is clamped.
    attach(child, std::min(static_cast<size_t>(index), children_.size()));
    return child;
}

void DisplayObjectContainer::attach(const std::shared_ptr<DisplayObject>& child, size_t index) {
    auto keep = sharedAs<DisplayObjectContainer>();
    children_.insert(children_.begin() + static_cast<ptrdiff_t>(index), child);
    child->parent_ = this;
    // Set directly, not through renderChanged: a child marked while it had no parent would return
    // early there and the new ancestors would stay unmarked.
    child->record_.changes |= render::RenderRecord::Placement;
    child->markAncestors();
    assignClips(child.get());
    events::Event added(events::Event::ADDED, true);
    child->dispatchEvent(added);
    // An ADDED listener may have taken the child out again. Descendants reach the stage with it,
    // so the whole tree is told.
    if (stage() && child->parent_ == this) sendToTree(child, events::Event::ADDED_TO_STAGE);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::detachAt(size_t index) {
    auto child = children_[index];
    auto keep = sharedAs<DisplayObjectContainer>();
    events::Event removed(events::Event::REMOVED, true);
    // Sent while the child is still attached, so the event can bubble up and listeners still see
    // the parent and the stage.
    child->dispatchEvent(removed);
    if (Stage* s = stage()) {
        sendToTree(child, events::Event::REMOVED_FROM_STAGE);
        s->forgetObjectsIn(*child);
    }
    // Listeners may have moved the child already.
    const size_t now = indexOf(child.get());
    if (now < children_.size()) {
        children_.erase(children_.begin() + static_cast<ptrdiff_t>(now));
        child->parent_ = nullptr;
        child->clipMask_ = nullptr;
        // The child's own marks no longer lead here, so the container is marked itself.
        renderChanged(render::RenderRecord::Descendant);
        assignClips(child.get());
    }
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const std::shared_ptr<DisplayObject>& child) {
    if (!child) throw errors::nullParameter(u"child");
    const size_t i = indexOf(child.get());
    if (i == children_.size()) throw notAChild();
    return detachAt(i);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
    if (index < 0 || index >= numChildren()) throw errors::indexOutOfBounds();
    return detachAt(static_cast<size_t>(index));
}

void DisplayObjectContainer::removeChildren(int32_t beginIndex, int32_t endIndex) {
    if (children_.empty()) return;
    // Both ends are inclusive, and an end past the last child is cut to it. A start beyond that
    // throws, though an empty container accepts any range.
    endIndex = std::min(endIndex, numChildren() - 1);
    if (beginIndex < 0 || beginIndex > endIndex) throw errors::indexOutOfBounds();
    // From the top down, so removals do not shift the indices still to come: 1 to 3 of five
    // children leaves the first and the last. The test covers listeners that removed more.
    for (int32_t i = endIndex; i >= beginIndex; --i)
        if (i < numChildren()) detachAt(static_cast<size_t>(i));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= numChildren()) throw errors::indexOutOfBounds();
    return children_[static_cast<size_t>(index)];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::u16string& name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int32_t DisplayObjectContainer::getChildIndex(const std::shared_ptr<DisplayObject>& child) const {
    if (!child) throw errors::nullParameter(u"child");
    const size_t i = indexOf(child.get());
    if (i == children_.size()) throw notAChild();
    return static_cast<int32_t>(i);
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int32_t index) {
    const int32_t from = getChildIndex(child);
    if (index < 0 || index >= numChildren()) throw errors::indexOutOfBounds();
    if (from == index) return;
    // index is the place after the move: A, B, C with A set to 2 becomes B, C, A. The copy keeps
    // the object alive between erase and insert.
    auto moving = children_[static_cast<size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, moving);
    moving->renderChanged(render::RenderRecord::Placement);
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& a,
                                          const std::shared_ptr<DisplayObject>& b) {
    swapChildrenAt(getChildIndex(a), getChildIndex(b));
}

void DisplayObjectContainer::swapChildrenAt(int32_t a, int32_t b) {
    if (a < 0 || a >= numChildren() || b < 0 || b >= numChildren()) throw errors::indexOutOfBounds();
    if (a == b) return;
    std::swap(children_[static_cast<size_t>(a)], children_[static_cast<size_t>(b)]);
    children_[static_cast<size_t>(a)]->renderChanged(render::RenderRecord::Placement);
    children_[static_cast<size_t>(b)]->renderChanged(render::RenderRecord::Placement);
}

bool DisplayObjectContainer::contains(const std::shared_ptr<DisplayObject>& child) const {
    return child && containsObject(child.get());
}

bool DisplayObjectContainer::containsObject(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent())
        if (o == this) return true;
    return false;
}

// Depth 0 matches the first child placed by code, so a timeline's lookups need depths above 0.
std::shared_ptr<DisplayObject> DisplayObjectContainer::childAtDepth(int32_t depth) const {
    for (const auto& c : children_)
        if (c->timelineDepth() == depth) return c;
    return nullptr;
}

void DisplayObjectContainer::placeAtDepth(const std::shared_ptr<DisplayObject>& child, int32_t depth) {
    if (auto old = childAtDepth(depth); old && old != child) removeChild(old);
    // Set before the child is attached, since attach picks clip layers by it. A child already here
    // changes depth but not its place in the list.
    child->setTimelineDepth(depth);
    if (child->parent_ == this) return;
    // Below the first child of a greater depth; objects placed by code keep their places.
    size_t index = children_.size();
    // With depths 1, 0, 5, a child for 3 goes to index 2, before the 5.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->timelineDepth() > depth) {
            index = i;
            break;
        }
    addChildAt(child, static_cast<int32_t>(index));
}

geom::Rect DisplayObjectContainer::localBounds(bool withStrokes) const {
    geom::Rect r = contentBounds(withStrokes);
    for (const auto& c : children_) {
        geom::Rect b = c->boundsIn(this, withStrokes);
        // A child counts only as far as its masks let it show: 0 to 100 under a mask from 50 to
        // 150 adds 50 to 100. Nested clip layers each cut in turn. Invisible children count as
        // well.
        if (c->mask()) b = b.intersected(c->mask()->boundsIn(this, withStrokes));
        for (const DisplayObject* k = c->clipMask(); k; k = k->clipMask()) b = b.intersected(k->boundsIn(this, withStrokes));
        r = r.united(b);
    }
    return r;
}

bool DisplayObjectContainer::childrenHit(double lx, double ly) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        const auto& c = *it;
        if (!c->visible() || c->isMask()) continue;
        double cx, cy;
        // The point is in this container's space, so the child's own matrix is enough to bring it
        // down.
        c->matrix().inverted().apply(lx, ly, cx, cy);
        if (c->hitsShape(cx, cy)) return true;
    }
    return false;
}

namespace {
// The defaults of removeChildren, 0 and the largest int, stand for the whole list.
const auto registration =
    Registration<DisplayObjectContainer>(u"flash.display.DisplayObjectContainer", u"flash.display.InteractiveObject")
        .noConstructor()
        .method(u"addChild", &DisplayObjectContainer::addChild)
        .method(u"addChildAt", &DisplayObjectContainer::addChildAt)
        .method(u"removeChild", &DisplayObjectContainer::removeChild)
        .method(u"removeChildAt", &DisplayObjectContainer::removeChildAt)
        .method(u"removeChildren", &DisplayObjectContainer::removeChildren, 0, 0x7fffffff)
        .method(u"getChildAt", &DisplayObjectContainer::getChildAt)
        .method(u"getChildByName", &DisplayObjectContainer::getChildByName)
        .method(u"getChildIndex", &DisplayObjectContainer::getChildIndex)
        .method(u"setChildIndex", &DisplayObjectContainer::setChildIndex)
        .method(u"swapChildren", &DisplayObjectContainer::swapChildren)
        .method(u"swapChildrenAt", &DisplayObjectContainer::swapChildrenAt)
        .method(u"contains", &DisplayObjectContainer::contains)
        .getter(u"numChildren", &DisplayObjectContainer::numChildren)
        .accessor(u"mouseChildren", &DisplayObjectContainer::mouseChildren, &DisplayObjectContainer::setMouseChildren)
        .accessor(u"tabChildren", &DisplayObjectContainer::tabChildren, &DisplayObjectContainer::setTabChildren);
}  // namespace

}  // namespace flash::display
