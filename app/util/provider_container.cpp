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

void* ProviderContainer::readErased(std::type_index type)
{
    if (disposed_) {
        throw std::logic_error(describe("read after the container was disposed", type));
    }
    if (void* existing = findInstance(type)) {
        return existing;
    }
    const auto factory = factories_.find(type);
    if (factory == factories_.end()) {
        throw std::logic_error(describe("has no registered factory", type));
    }
    if (std::find(underConstruction_.begin(), underConstruction_.end(), type) != underConstruction_.end()) {
        throw std::logic_error(describe("depends on itself", type));
    }
    underConstruction_.push_back(type);
    Instance instance;
    try {
        instance = factory->second(*this);
    } catch (...) {
        underConstruction_.pop_back();
        throw;
    }
    underConstruction_.pop_back();
    // Appended only now: whatever the factory read was created, and will be disposed, around it.
    created_.emplace_back(type, std::move(instance));
    return created_.back().second.object;
}

void* ProviderContainer::findInstance(std::type_index type) const
{
    for (const auto& [createdType, instance] : created_) {
        if (createdType == type) {
            return instance.object;
        }
    }
    return nullptr;
}

void ProviderContainer::dispose()
{
    if (disposed_) {
        return;
    }
    disposed_ = true;
    while (!created_.empty()) {
        Instance instance = std::move(created_.back().second);
        created_.pop_back();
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
    factories_.clear();
}

bool ProviderContainer::isDisposed() const
{
    return disposed_;
}

std::string ProviderContainer::describe(const char* problem, std::type_index type)
{
    return std::string("ProviderContainer: ") + type.name() + ": " + problem;
}

}  // namespace vlm::app
