#pragma once

// The keys typed at the process's console, looked at without waiting.
namespace pravik::platform {

// Takes what standard input holds now (nothing when it holds nothing or is no console) and
// says whether the key's character was among it.
bool ConsoleKeyTyped(char key);
// Whether standard input is a console at which keys can be typed.
bool ConsoleAttached();

}  // namespace pravik::platform
