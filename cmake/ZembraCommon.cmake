# Settings shared by every target: language level, warnings and Qt's safety defines.
add_library(zembra_common INTERFACE)
target_compile_features(zembra_common INTERFACE cxx_std_20)
target_compile_options(zembra_common INTERFACE
    -Wall -Wextra -pedantic -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${ZEMBRA_WERROR}>:-Werror>)
# Tests and benchmarks (target property ZEMBRA_TEST) may write expected texts as plain
# string literals; product code must say QStringLiteral / QLatin1String.
target_compile_definitions(zembra_common INTERFACE
    $<$<NOT:$<BOOL:$<TARGET_PROPERTY:ZEMBRA_TEST>>>:QT_NO_CAST_FROM_ASCII>
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CONTEXTLESS_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)

# Sanitized builds stop at the first report of either sanitizer; frame pointers keep the
# reported stacks whole. They are compiled at -O1 with line tables only (-g1), which the
# sanitizers need for their reports and which builds about twice as fast as -O2 -g.
if(ZEMBRA_SANITIZE)
    target_compile_options(zembra_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g1)
    target_link_options(zembra_common INTERFACE -fsanitize=address,undefined)
endif()
# Fuzzing builds (clang) give libFuzzer the coverage of every product source.
if(ZEMBRA_FUZZ)
    target_compile_options(zembra_common INTERFACE -fsanitize=fuzzer-no-link)
endif()
