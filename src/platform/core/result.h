#pragma once
// Result codes shared by every platform layer: 32-bit signed values, negative for
// failure, with the message-store values where the program compares them.
#include <cstdint>

namespace zv {

using Result = int32_t;

inline constexpr Result S_OK = 0;
inline constexpr Result S_FALSE = 1;
inline constexpr Result E_FAIL = static_cast<Result>(0x80004005u);
inline constexpr Result E_NOINTERFACE = static_cast<Result>(0x80004002u);
inline constexpr Result E_OUTOFMEMORY = static_cast<Result>(0x8007000Eu);
inline constexpr Result E_INVALIDARG = static_cast<Result>(0x80070057u);
inline constexpr Result E_ACCESSDENIED = static_cast<Result>(0x80070005u);
inline constexpr Result MAPI_E_NO_SUPPORT = static_cast<Result>(0x80040102u);
inline constexpr Result MAPI_E_NOT_FOUND = static_cast<Result>(0x8004010Fu);
inline constexpr Result MAPI_E_CALL_FAILED = E_FAIL;
inline constexpr Result MAPI_E_NOT_ENOUGH_MEMORY = E_OUTOFMEMORY;
inline constexpr Result MAPI_E_INVALID_PARAMETER = E_INVALIDARG;
inline constexpr Result MAPI_W_ERRORS_RETURNED = 0x00040380;

/// True for every negative (failure) code.
constexpr bool Failed(Result r) { return r < 0; }
/// True for zero and positive (success and warning) codes.
constexpr bool Succeeded(Result r) { return r >= 0; }

}  // namespace zv
