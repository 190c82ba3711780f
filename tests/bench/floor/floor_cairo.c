/* The floor of the graphic Form 1040 as PDF: draws a list of glyphs and
 * rules with cairo into a PDF, one cairo call per glyph, as directly as the
 * library allows. The list (made by the printout benchmark from the same
 * pages) holds lines
 *   f FONT SIZE_POINTS FILE      an outline font
 *   p                            a new page
 *   g FONT CODEPOINT X Y         a glyph at (X, Y) points
 *   r X Y W H                    a filled rectangle in points
 * Usage: floor_cairo LIST OUT.pdf */
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stdio.h>
#include <string.h>

#define MAX_FONTS 16

int main(int argc, char **argv) {
    if (argc != 3) return 2;
    FILE *in = fopen(argv[1], "r");
    if (!in) return 1;
    FT_Library ft;
    if (FT_Init_FreeType(&ft)) return 1;
    cairo_font_face_t *faces[MAX_FONTS] = {0};
    double sizes[MAX_FONTS] = {0};
    cairo_surface_t *surface = cairo_pdf_surface_create(argv[2], 612, 792);
    cairo_t *cr = cairo_create(surface);
    int current = -1, pages = 0;
    char line[1200];
    while (fgets(line, sizeof line, in)) {
        int font;
        unsigned cp;
        double x, y, w, h, size;
        char file[1024];
        if (sscanf(line, "g %d %u %lf %lf", &font, &cp, &x, &y) == 4) {
            if (font < 0 || font >= MAX_FONTS || !faces[font]) continue;
            if (font != current) {
                cairo_set_font_face(cr, faces[font]);
                cairo_set_font_size(cr, sizes[font]);
                current = font;
            }
            char text[4] = {0};
            if (cp < 0x80) {
                text[0] = (char)cp;
            } else if (cp < 0x800) {
                text[0] = (char)(0xC0 | (cp >> 6));
                text[1] = (char)(0x80 | (cp & 0x3F));
            } else {
                text[0] = (char)(0xE0 | (cp >> 12));
                text[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
                text[2] = (char)(0x80 | (cp & 0x3F));
            }
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, text);
        } else if (sscanf(line, "r %lf %lf %lf %lf", &x, &y, &w, &h) == 4) {
            cairo_rectangle(cr, x, y, w, h);
            cairo_fill(cr);
        } else if (line[0] == 'p') {
            if (pages++) cairo_show_page(cr);
        } else if (sscanf(line, "f %d %lf %1023s", &font, &size, file) == 3 && font >= 0 && font < MAX_FONTS) {
            FT_Face face;
            if (FT_New_Face(ft, file, 0, &face) == 0) faces[font] = cairo_ft_font_face_create_for_ft_face(face, 0);
            sizes[font] = size;
        }
    }
    fclose(in);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    int failed = cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return failed;
}
