/*
 * Looks up each call's method name in a map fixed at construction and hands that handler the
 * call's arguments as a map.
 */
#include "method_table.h"

#include "protocol/argument_readers.h"

namespace vlm {

MethodTable::MethodTable(std::initializer_list<std::pair<const std::string, Handler>> entries) : _handlers(entries) {}

void MethodTable::dispatch(const engine::MethodCall& call, engine::MethodResult& result) const
{
    const auto found = _handlers.find(call.method);
    if (found == _handlers.end()) {
        result.notImplemented();
        return;
    }
    found->second(argumentMap(call.arguments), result);
}

}  // namespace vlm
