/*
 * Hands each box to the installed handler, or prints it to stderr and answers IDOK when there is
 * none.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace {
MessageBoxHandler& Handler()
{
    static MessageBoxHandler handler;
    return handler;
}
} // namespace

int MessageBox(const char* text, const char* caption, unsigned type)
{
    // A handler thus gets empty strings in place of null pointers.
    text = text ? text : "";
    caption = caption ? caption : "";
    if (Handler())
        return Handler()(text, caption, type);
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    std::fflush(stderr);
    return IDOK;
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
