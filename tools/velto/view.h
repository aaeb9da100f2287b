// The viewer of `velto view SCENE [--zoom N]`: a window that shows a scene.
// Built only when SDL2 is found (VELTO_HAVE_VIEWER); main.cpp dispatches to it.
#pragma once

// Runs the viewer with the command's own arguments, argv[0] being "view";
// returns the exit code of velto (0, or 2 for an error, said on stderr).
int velto_view_main(int argc, char **argv);
