#pragma once
// tqDXDriver: the place of a second drawing interface beside tqGLDriver; it has no content.
class tqDXDriver {};
