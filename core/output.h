// Optional outputs: the caller may pass null for any value it does not want.
#pragma once

// Stores value in an output that the caller may have left null.
template <typename T, typename V>
void Put(T* output, V value) {
    if (output != nullptr) *output = static_cast<T>(value);
}
