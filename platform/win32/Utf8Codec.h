// UTF-8 <-> UTF-16 by hand, for the code page functions and the toolkit alike: every path and
// every catalogue text passes through UTF-8, where iconv would cost a descriptor reset and a
// call chain per string. Malformed input is replaced as the iconv converters replace it, so both
// roads give the same text: U+FFFD for each byte that does not start a well-formed sequence
// (overlong forms, surrogates and code points past U+10FFFF are not well-formed), and U+FFFD for
// each lone surrogate.
#pragma once

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
