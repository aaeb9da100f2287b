/* The contact sheets of the kit (icons, widgets, font), as velto-gallery and
 * `velto gallery` write them. */
#ifndef VELTO_GALLERY_SHEETS_H
#define VELTO_GALLERY_SHEETS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Writes icons, widgets and font, each as folder/NAME.bmp and folder/NAME.png
 * (the folder made if missing, its parent must exist), printing "wrote PATH"
 * on standard output for each file and "PROGRAM: what" on standard error for
 * each failure. 0 when every file was written, 1 otherwise. */
int gallery_write_sheets(const char *folder, const char *program);

#ifdef __cplusplus
}
#endif

#endif
