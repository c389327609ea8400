#pragma once
// Qt's offscreen platform for the form and widget tests, unless the environment names another.
// Offscreen, a view gets no GL context wherever the tests run: given a display (a desktop
// session, xvfb-run) the platform would otherwise open one through GLX.
#include <QByteArray>
#include <QtGlobal>

inline void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_OFFSCREEN_NO_GLX", "1");
}
