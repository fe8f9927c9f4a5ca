/*
 * Replaces the Label type with a control that appends each caption write, with its steady-clock
 * time, to one global list under a mutex. It then passes the write on to Control. The readers copy
 * or clear that list under the same mutex.
 */
#include "platform/runtime/testing/caption_recorder.h"

#include "platform/runtime/control.h"
#include "platform/runtime/control_registry.h"
#include "platform/runtime/label.h"

#include <memory>
#include <mutex>

namespace runtime::testing {
namespace {

struct Recorded {
    std::mutex mutex;
    std::vector<RecordedCaption> captions;
} g_recorded;

class RecordingLabel final : public Control {
public:
    using Control::Control;
    void write_own_property(PropertyIndex index, const PropertyValue& value) override {
        if (index == LabelProperty::caption) {
            std::lock_guard lock(g_recorded.mutex);
            // The time is taken inside the lock, so the entries keep their arrival order.
            g_recorded.captions.push_back({std::chrono::steady_clock::now(), text_of(value)});
        }
        // Other properties, and the caption itself, still reach Control's handling.
        Control::write_own_property(index, value);
    }
};

} // namespace

void record_label_captions() {
    register_control_type("Label", [](const ControlDecl& declaration) {
        return std::make_unique<RecordingLabel>(declaration);
    });
}

std::vector<RecordedCaption> recorded_captions() {
    std::lock_guard lock(g_recorded.mutex);
    return g_recorded.captions;
}

void clear_recorded_captions() {
    std::lock_guard lock(g_recorded.mutex);
    g_recorded.captions.clear();
}

} // namespace runtime::testing
