/*
 * Each getter asks Application anew, so a SetScreen call shows at the next read.
 */
#include "engine/input/Screen.h"

#include "engine/io/Application.h"

namespace vm {

int Screen::width() { return Application::screenWidth(); }
int Screen::height() { return Application::screenHeight(); }
float Screen::dpi() { return Application::screenDpi(); }

}  // namespace vm
