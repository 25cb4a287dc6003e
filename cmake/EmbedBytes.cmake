# cmake -DINPUT=file -DOUTPUT=out.cpp -DSYMBOL=name -P EmbedBytes.cmake: the file's bytes as a C++ array
# engine::<name> with its size in engine::<name>Size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){20})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made by cmake/EmbedBytes.cmake from ${INPUT}.\n#include <cstddef>\n\nnamespace engine {\n\nextern const unsigned char ${SYMBOL}[] = {\n    ${bytes}\n};\nextern const size_t ${SYMBOL}Size = ${size};\n\n}  // namespace engine\n")
