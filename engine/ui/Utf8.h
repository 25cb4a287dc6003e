// UTF-8 to code points for text layout. Malformed input never stops a text from showing: each bad
// byte becomes U+FFFD (the replacement character) and decoding goes on with the next byte.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine
