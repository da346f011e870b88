# The library page's example is the consumer that the install test builds,
# copied whole.
file(READ ${PAGE} page)
file(READ ${EXAMPLE} example)
string(FIND "${page}" "```cpp\n${example}```" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} does not show ${EXAMPLE} as it is")
endif()
