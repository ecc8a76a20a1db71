// Download progress: bytes loaded so far and the total when known ("progress", "socketData").
#pragma once
#include "flash/events/Event.h"

namespace flash::events {

// A plain carrier of two counts: it neither computes a ratio nor checks that loaded stays within
// total, so a reader that divides must handle a total of 0.
class ProgressEvent : public Event {
public:
    inline static const std::u16string PROGRESS = u"progress";
    inline static const std::u16string SOCKET_DATA = u"socketData";

    // Counts are doubles, which hold whole numbers exactly up to 2^53, well past the 32-bit range.
    explicit ProgressEvent(std::u16string type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
                           double bytesTotal = 0)
        : Event(std::move(type), bubbles, cancelable), bytesLoaded_(bytesLoaded), bytesTotal_(bytesTotal) {}
    double bytesLoaded() const { return bytesLoaded_; }
    double bytesTotal() const { return bytesTotal_; }
    void setBytesLoaded(double v) { bytesLoaded_ = v; }
    void setBytesTotal(double v) { bytesTotal_ = v; }
    std::shared_ptr<Event> clone() const override {
        // Reads the current fields, so changes made through the setters reach the clone.
        return std::make_shared<ProgressEvent>(type(), bubbles(), cancelable(), bytesLoaded_, bytesTotal_);
    }

private:
    double bytesLoaded_;
    double bytesTotal_;
};

}  // namespace flash::events
