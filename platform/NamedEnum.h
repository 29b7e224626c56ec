#pragma once
// Codecs for enumerations that scene files write by name.
#include "platform/Codec.h"

#include <array>
#include <string>
#include <string_view>

namespace nw {

namespace detail {
// Enumerations that scene files write by name ("spot", "capsule"): a table of names, in order.
template <typename T, size_t N>
struct NamedEnumCodec {
    static std::string Names(const std::array<std::string_view, N>& names) {
        std::string all;
        for (std::string_view n : names) all += (all.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        return all;
    }
    static bool Decode(const std::array<std::string_view, N>& names, const Json& j, T& out, ValueContext& ctx) {
        if (j.is_string())
            for (size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) {
                    out = static_cast<T>(i);
                    return true;
                }
        return ctx.Fail("one of " + Names(names), j);
    }
    static Json Encode(const std::array<std::string_view, N>& names, T v) {
        size_t i = static_cast<size_t>(v);
        return i < N ? Json(std::string(names[i])) : Json(nullptr);
    }
    static Json Schema(const std::array<std::string_view, N>& names) {
        Json e = Json::array();
        for (std::string_view n : names) e.push_back(std::string(n));
        return {{"enum", e}};
    }
};
}  // namespace detail

}  // namespace nw
