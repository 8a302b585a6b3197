#pragma once
// The OpenGL entry points, straight from the dispatch library: the renderer keeps to what
// OpenGL 3.3 core and OpenGL ES 3.0 share.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
