/*
 * Keeps the name-to-factory map behind its own mutex, apart from the runtime lock, and builds
 * controls from it.
 */
#include "platform/runtime/control_registry.h"

#include <map>
#include <mutex>

namespace runtime {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ControlFactory, std::less<>> factories;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void register_control_type(std::string type, ControlFactory factory) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[std::move(type)] = std::move(factory);
}

std::unique_ptr<Control> create_control(const ControlDecl& declaration) {
    ControlFactory factory;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(declaration.type);
        if (it != r.factories.end())
            factory = it->second;
    }
    // The factory is copied out and called after the mutex is released, so a factory may itself
    // register types; no factory, or one that returns null, yields a plain Control.
    std::unique_ptr<Control> control = factory ? factory(declaration) : nullptr;
    return control ? std::move(control) : std::make_unique<Control>(declaration);
}

} // namespace runtime
