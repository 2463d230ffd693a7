#pragma once

#include "channels/method_channel.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>

namespace vlm {

// A channel's methods by name: each handler reads its own arguments (already an argument
// map, empty when the call had none) and answers the result; an unknown name is answered
// as not implemented.
class MethodTable {
public:
    using Handler = std::function<void(const engine::EncodableMap& args, engine::MethodResult& result)>;

    MethodTable(std::initializer_list<std::pair<const std::string, Handler>> entries);

    void dispatch(const engine::MethodCall& call, engine::MethodResult& result) const;

private:
    std::unordered_map<std::string, Handler> _handlers;
};

}  // namespace vlm
