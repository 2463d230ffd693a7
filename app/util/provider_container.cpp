/*
 * Resolves typed reads to lazily created objects. A read returns an object already created, or
 * otherwise runs its registered factory while the type sits on a stack of types under
 * construction, so that a cycle raises an error instead of recursing. Finished objects are
 * appended to a list in creation order. dispose walks that list from the back, calling each
 * disposer and then releasing ownership. flushSaves walks it from the front and calls each flusher
 * without destroying anything.
 */
#include "provider_container.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace vlm::app {

ProviderContainer::ProviderContainer() = default;

ProviderContainer::~ProviderContainer()
{
    dispose();
}

void* ProviderContainer::_readErased(std::type_index type)
{
    if (_disposed) {
        throw std::logic_error(_describe("read after the container was disposed", type));
    }
    if (void* existing = _findInstance(type)) {
        return existing;
    }
    const auto factory = _factories.find(type);
    if (factory == _factories.end()) {
        throw std::logic_error(_describe("has no registered factory", type));
    }
    // A type already on the stack means its own factory asked for it again, directly or through
    // others; e.g. A's factory reads B and B's factory reads A: the second read of A throws.
    if (std::find(_underConstruction.begin(), _underConstruction.end(), type) != _underConstruction.end()) {
        throw std::logic_error(_describe("depends on itself", type));
    }
    _underConstruction.push_back(type);
    Instance instance;
    // A throwing factory leaves nothing created and its type off the stack, so a later read runs
    // the factory again instead of reporting a cycle.
    try {
        instance = factory->second(*this);
    } catch (...) {
        _underConstruction.pop_back();
        throw;
    }
    _underConstruction.pop_back();
    // Appended only now: whatever the factory read was created, and will be disposed, around it.
    _created.emplace_back(type, std::move(instance));
    return _created.back().second.object;
}

void* ProviderContainer::_findInstance(std::type_index type) const
{
    for (const auto& [createdType, instance] : _created) {
        if (createdType == type) {
            return instance.object;
        }
    }
    return nullptr;
}

void ProviderContainer::dispose()
{
    if (_disposed) {
        return;
    }
    _disposed = true;
    while (!_created.empty()) {
        Instance instance = std::move(_created.back().second);
        _created.pop_back();
        if (instance.disposer) {
            // One failing object must not keep the older ones from saving.
            try {
                instance.disposer();
            } catch (const std::exception& error) {
                qWarning("ProviderContainer: dispose failed: %s", error.what());
            }
        }
        // Destroyed before the next (older) object is disposed.
        instance.owner.reset();
    }
    // Cleared last, so no factory is kept once disposal ends.
    _factories.clear();
}

void ProviderContainer::flushSaves()
{
    for (auto& [type, instance] : _created) {
        if (!instance.flusher)
            continue;
        try {
            instance.flusher();
        } catch (const std::exception& error) {
            qWarning("ProviderContainer: flushing saves failed: %s", error.what());
        }
    }
}

bool ProviderContainer::isDisposed() const
{
    return _disposed;
}

std::string ProviderContainer::_describe(const char* problem, std::type_index type)
{
    return std::string("ProviderContainer: ") + type.name() + ": " + problem;
}

}  // namespace vlm::app
