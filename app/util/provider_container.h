#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace vlm::app {

// Creates each registered object (view models, the preferences store) on its first read
// and keeps it until dispose(). Objects are disposed in reverse creation order, so an
// object outlives everything created after it; a factory reads its dependencies through
// the container so that they are created (and disposed) around it. An object with a
// dispose() member has it called just before it is destroyed: that is where view models
// flush their debounced saves. Used on the UI thread only.
class ProviderContainer {
public:
    ProviderContainer();
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer&) = delete;
    ProviderContainer& operator=(const ProviderContainer&) = delete;

    template <class T>
    using Factory = std::function<std::unique_ptr<T>(ProviderContainer&)>;

    // Registers (or, before its first read, replaces) how a T is made.
    template <class T>
    void provide(Factory<T> factory)
    {
        const std::type_index type(typeid(T));
        if (_findInstance(type) != nullptr) {
            throw std::logic_error(_describe("is already created and cannot be re-provided", type));
        }
        _factories[type] = [factory = std::move(factory)](ProviderContainer& container) {
            std::unique_ptr<T> object = factory(container);
            if (!object) {
                throw std::logic_error(_describe("factory returned null", std::type_index(typeid(T))));
            }
            T* raw = object.get();
            std::function<void()> disposer;
            if constexpr (requires(T& value) { value.dispose(); }) {
                disposer = [raw]() { raw->dispose(); };
            }
            std::function<void()> flusher;
            if constexpr (requires(T& value) { value.flushSaves(); }) {
                flusher = [raw]() { raw->flushSaves(); };
            }
            return Instance{raw, std::shared_ptr<void>(std::move(object)), std::move(disposer), std::move(flusher)};
        };
    }

    // The one T of this container, created on first read.
    template <class T>
    T& read()
    {
        return *static_cast<T*>(_readErased(std::type_index(typeid(T))));
    }

    // Disposes every created object in reverse creation order; later reads fail.
    // Safe to call more than once.
    void dispose();
    bool isDisposed() const;
    // Writes every created object's pending debounced saves now (objects with a flushSaves()
    // member), keeping them alive: for leaving the process by a way that may not dispose.
    void flushSaves();

private:
    struct Instance {
        void* object = nullptr;
        std::shared_ptr<void> owner;
        // Empty when the type has no dispose() member.
        std::function<void()> disposer;
        // Empty when the type has no flushSaves() member.
        std::function<void()> flusher;
    };
    using ErasedFactory = std::function<Instance(ProviderContainer&)>;

    void* _readErased(std::type_index type);
    void* _findInstance(std::type_index type) const;
    static std::string _describe(const char* problem, std::type_index type);

    std::unordered_map<std::type_index, ErasedFactory> _factories;
    std::vector<std::pair<std::type_index, Instance>> _created;
    std::vector<std::type_index> _underConstruction;
    bool _disposed = false;
};

}  // namespace vlm::app
