// The drawn forms of the PDF copy, read back with poppler-utils from a whole
// return's printout (the pinned return: every form stored, every figure set):
// each figure of the text printout stands on its drawn page at its layout
// column, on the grid line its page source gives, inside a box; the name and
// the number head every drawn page; the pages use the proportional faces;
// the worksheets and the rest keep the typewriter style; each drawn page
// matches a small reference picture (tests/data/golden/drawn/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <cctype>
#include <map>
#include <sstream>

#include "graphic/drawn.h"
#include "graphic/graphic.h"
#include "graphic/pdf.h"
#include "print/printers.h"
#include "tests/files.h"
#include "tests/graphic_pictures.h"
#include "tests/pdf_readback.h"
#include "tests/whole_return.h"

namespace {

// The layouts that have a drawn page, as a full return prints them.
const char *const DrawnLayouts[] = {"SCHA",   "SCHB",   "SCHC1", "SCHC2", "SCHD1", "SCHD2",  "SCHE1",
                                    "SCHE2",  "SCHF1",  "SCHF2", "SCHR1", "SCHR2", "SCHSE",  "2119",
                                    "2441P1", "2441P2", "4137",  "6251",  "8615",  "EIC1",   "EIC2",
                                    "8606",   "2106P1", "2106P2", "3903", "8829",  "4562P1", "4562P2"};

std::vector<std::string> sourceLines(const std::string &path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A layout as the test reads it from its source: its lines' texts (column 0
// first) and, per line, the columns its variables' marks take.
struct LayoutSource {
    std::vector<std::string> text;
    std::vector<std::vector<bool>> marked;
    // Per line and column: 'n' where an amount prints, 't' where a text.
    std::vector<std::string> kind;
    std::map<int, int> places;  // the page source's place statements: layout line to grid line
};

LayoutSource readLayout(const std::string &name) {
    LayoutSource s;
    size_t picture = 0;  // the width of the picture in force in the section
    for (const std::string &l : sourceLines(std::string(ORVATA_SOURCE_DIR) + "/data/layouts/" + name + ".lay")) {
        if (l.rfind("section", 0) == 0) picture = 0;
        if (l.empty() || l[0] != '|') continue;
        size_t tick = l.find('`');
        std::string t = l.substr(1, tick == std::string::npos ? std::string::npos : tick - 1);
        std::vector<bool> m(80, false);
        for (size_t c = 0; c < t.size() && c < 80; c++) m[c] = t[c] == '~';
        // The variables in the order of their marks: an amount takes its
        // picture's width, a text the width its marks leave.
        std::vector<std::string> vars;
        if (tick != std::string::npos) {
            std::istringstream in(l.substr(tick + 1));
            for (std::string v; in >> v;) vars.push_back(v);
        }
        std::string kind(80, ' ');
        size_t v = 0;
        for (size_t c = 0; c < t.size() && c < 80;) {
            if (t[c] != '~') {
                c++;
                continue;
            }
            size_t end = c;
            while (end < t.size() && t[end] == '~') end++;
            while (c < end && v < vars.size()) {
                std::string var = vars[v++];
                size_t brace = var.find('{');
                if (brace != std::string::npos) picture = var.find('}') - brace - 1;
                char first = var[0] == '@' || var[0] == '^' ? var[1] : var[0];
                bool amount = isupper(static_cast<unsigned char>(first));
                size_t width = amount && picture ? picture : end - c;
                for (size_t k = c; k < c + width && k < end; k++) kind[k] = amount ? 'n' : 't';
                c += width;
            }
            c = end;
        }
        s.text.push_back(t);
        s.marked.push_back(m);
        s.kind.push_back(kind);
    }
    for (const std::string &l : sourceLines(std::string(ORVATA_SOURCE_DIR) + "/data/graphic/" + name + ".pg")) {
        int a, b, g;
        if (sscanf(l.c_str(), "place %d %d %d", &a, &b, &g) == 3)
            for (int k = a; k <= b; k++) s.places[k] = g + k - a;
    }
    return s;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// The text printout's pages, each a list of lines as printed (the overstruck
// underlines after the carriage return left out, the left margin removed).
std::vector<std::vector<std::string>> textPages(const std::string &bytes, int margin) {
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    bool afterReturn = false;
    for (char ch : bytes) {
        if (ch == '\f') {
            pages.push_back({});
            line.clear();
            afterReturn = false;
        } else if (ch == '\n') {
            pages.back().push_back(line.size() > static_cast<size_t>(margin) ? trimRight(line.substr(margin)) : "");
            line.clear();
            afterReturn = false;
        } else if (ch == '\r') {
            afterReturn = true;
        } else if (!afterReturn) {
            line += ch;
        }
    }
    return pages;
}

// The layout line each printed line of a text page came from: the next
// layout line when its literal characters stand in the printed line, else
// the first later one whose do (the sections a routine skipped lie between).
std::vector<int> layoutLinesOf(const std::vector<std::string> &printed, const LayoutSource &layout) {
    auto fits = [&](const std::string &line, size_t k) {
        const std::string &t = layout.text[k];
        for (size_t c = 0; c < t.size(); c++) {
            if (t[c] == '~' || t[c] == ' ') continue;
            if (c >= line.size() || line[c] != t[c]) return false;
        }
        // and nothing printed where the layout line has neither text nor marks
        for (size_t c = 0; c < line.size(); c++)
            if (line[c] != ' ' && (c >= t.size() || t[c] == ' ')) return false;
        return true;
    };
    std::vector<int> out;
    int last = -1;
    for (const std::string &line : printed) {
        int k = -1;
        for (size_t j = static_cast<size_t>(last + 1); j < layout.text.size(); j++)
            if (fits(line, j)) {
                k = static_cast<int>(j);
                break;
            }
        out.push_back(k);
        if (k >= 0) last = k;
    }
    return out;
}

// A layout line's grid line as its page source places it.
int gridLineOf(const LayoutSource &layout, int k) {
    auto it = layout.places.find(k);
    return it != layout.places.end() ? it->second : k;
}

std::string unescape(std::string s) {
    static const std::pair<const char *, const char *> entities[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}};
    for (auto [from, to] : entities)
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, strlen(from), to);
    return s;
}

bool isAmount(const std::string &w) {
    bool digit = false;
    for (char c : w) {
        if (isdigit(static_cast<unsigned char>(c))) digit = true;
        else if (c != ',' && c != '.' && c != '(' && c != ')' && c != '-') return false;
    }
    return digit;
}

constexpr double PointsPerInch = 72;
double columnX(int c) { return (0.5 + c / 10.0) * PointsPerInch; }
double baselineY(int g) { return (0.48 + g / 6.0) * PointsPerInch; }

// The box drawn for an amount whose columns run from left to right (points),
// its figure drawn from x to xEnd on the baseline: rules left, right, above
// and below the figure in the picture, within a few points of the amount's
// first and last columns (a box in the last columns may end a little short
// of its last column's right edge, where a positive figure leaves the sign
// column blank), and always after the figure's last character.
void expectBoxAround(const Picture &picture, int dpi, double left, double right, double x, double xEnd,
                     double baseline, const std::string &word) {
    auto dot = [dpi](double pt) { return static_cast<int>(std::lround(pt * dpi / PointsPerInch)); };
    auto inches = [](double pt) {
        char text[16];
        snprintf(text, sizeof text, "%.3f", pt / PointsPerInch);
        return std::string(text);
    };
    int mid = dot(baseline - 3.5), midX = dot((x + xEnd) / 2);
    auto darkAcross = [&](double x1, double x2) {
        for (int px = dot(x1); px <= dot(x2); px++)
            if (picture.at(px, mid)) return true;
        return false;
    };
    auto darkDown = [&](double y1, double y2) {
        for (int y = dot(y1); y <= dot(y2); y++)
            if (picture.at(midX, y)) return true;
        return false;
    };
    EXPECT_TRUE(darkAcross(left - 6, left - 0.3)) << word << ": the box's left side";
    // The right side stands after the figure's last character, a negative
    // figure's ")" included.
    EXPECT_TRUE(darkAcross(std::max(std::min(right - 2, 7.7 * PointsPerInch), xEnd + 0.2), right + 6))
        << word << ": the box's right side (the figure ends at " << inches(xEnd) << " in, its columns at "
        << inches(right) << ")";
    EXPECT_TRUE(darkDown(baseline - 11, baseline - 7.8)) << word << ": the box's top";
    EXPECT_TRUE(darkDown(baseline + 0.8, baseline + 6)) << word << ": the box's bottom";
}

// A drawn page looks as it did when it was looked at: a 40-dpi picture within
// 1 % of its reference (ORVATA_UPDATE_GOLDEN=1 writes the reference).
void expectLikeItsReference(const std::string &pdf, int page, const std::string &name) {
    Picture p = pdfPicture(pdf, page, 40);
    ASSERT_GT(p.width, 0);
    std::string path = std::string(ORVATA_TEST_DATA) + "/golden/drawn/" + name + ".png";
    if (getenv("ORVATA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(writePng(p, path));
    }
    Picture golden;
    ASSERT_TRUE(readPng(path, golden)) << path;
    long diff = differences(golden, p);
    EXPECT_LT(diff, golden.count() / 100) << diff << " dots differ";
}

class DrawnForms : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (!havePopplerTools()) return;
        char tmpl[] = "/tmp/orvata-drawn-XXXXXX";
        Dir = mkdtemp(tmpl);
        runCommand("mkdir -p '" + Dir + "/home' && cp '" + std::string(ORVATA_TEST_DATA) + "/pinned/PINNED.T93' '" +
                   Dir + "/'");
        Pdf = Dir + "/FULL.PDF";
        auto orvata = [](const std::string &args) {
            return runCommand("cd '" + Dir + "' && env -u TERM ORVATA_HOME='" + Dir + "/home' " + ORVATA_BINARY + " " +
                              args + " 2>&1");
        };
        // Calculated once, then printed twice from the same figures.
        PrintOutput = orvata("calc PINNED").output;
        PrintOutput += orvata("print PINNED --full --printer PDF -o FULL.PDF").output +
                       orvata("print PINNED --full --printer Generic -o FULL.TXT").output;
        Words = pdfWords(Pdf);
        Text = textPages(readBytes(Dir + "/FULL.TXT"), 5);
    }
    void SetUp() override {
        if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
        ASSERT_EQ(readBytes(Pdf).substr(0, 5), "%PDF-") << PrintOutput;
    }
    // The drawn pages: PDF page (from 1) and layout, matched by the text
    // printout's page of the same number: the layout whose lines account for
    // most of that page's lines, its first line among them.
    static std::vector<std::pair<int, std::string>> drawnPages() {
        std::vector<std::pair<int, std::string>> out;
        for (size_t p = 0; p < Text.size(); p++) {
            if (Text[p].empty()) continue;
            std::string best;
            int bestCount = 0;
            for (const char *name : DrawnLayouts) {
                std::vector<int> from = layoutLinesOf(Text[p], readLayout(name));
                if (from.empty() || from[0] < 0 || from[0] > 5) continue;
                int count = static_cast<int>(std::count_if(from.begin(), from.end(), [](int k) { return k >= 0; }));
                if (count > bestCount) {
                    best = name;
                    bestCount = count;
                }
            }
            // A page of another printout matches a few lines by chance.
            if (bestCount * 10 >= static_cast<int>(Text[p].size()) * 9) out.push_back({static_cast<int>(p) + 1, best});
        }
        return out;
    }
    // The figure `text` drawn from x on (a data column is 7.2 points) on
    // the baseline: the words there, joined (pdftotext may cut a figure
    // into letters, or join it to the leader dots before it), end with it,
    // and the last ends where its last column does. Answers the last word.
    static const PdfWord *wordAt(int page, const std::string &text, double x, double baseline) {
        double end = x + 7.2 * static_cast<double>(text.size());
        std::vector<const PdfWord *> found;
        for (const PdfWord &w : Words)
            if (w.page == page && w.xMax > x + 1 && w.xMin < end - 1 && w.yMin < baseline && w.yMax > baseline &&
                std::fabs(w.yMax - baseline) < 4.0)
                found.push_back(&w);
        std::sort(found.begin(), found.end(), [](const PdfWord *a, const PdfWord *b) { return a->xMin < b->xMin; });
        std::string joined;
        for (const PdfWord *w : found) joined += unescape(w->text);
        if (found.empty() || joined.size() < text.size() ||
            joined.compare(joined.size() - text.size(), text.size(), text) != 0)
            return nullptr;
        std::string before = joined.substr(0, joined.size() - text.size());
        if (before.find_first_not_of('.') != std::string::npos) return nullptr;  // only leader dots before it
        if (before.empty() && std::fabs(found.front()->xMin - x) > 2.0) return nullptr;
        return std::fabs(found.back()->xMax - end) < 3.0 ? found.back() : nullptr;
    }
    // The characters drawn on the baseline from x1 to x2, the words in order
    // and joined (pdftotext splits a text of many punctuation marks).
    static std::string textAt(int page, double x1, double x2, double baseline) {
        std::vector<const PdfWord *> found;
        for (const PdfWord &w : Words)
            if (w.page == page && w.xMin >= x1 - 2 && w.xMin < x2 && w.yMin < baseline && w.yMax > baseline &&
                std::fabs(w.yMax - baseline) < 4.0)
                found.push_back(&w);
        std::sort(found.begin(), found.end(), [](const PdfWord *a, const PdfWord *b) { return a->xMin < b->xMin; });
        std::string out;
        for (const PdfWord *w : found) out += unescape(w->text);
        return out;
    }
    static std::string Dir, Pdf, PrintOutput;
    static std::vector<PdfWord> Words;
    static std::vector<std::vector<std::string>> Text;
};
std::string DrawnForms::Dir, DrawnForms::Pdf, DrawnForms::PrintOutput;
std::vector<PdfWord> DrawnForms::Words;
std::vector<std::vector<std::string>> DrawnForms::Text;

}  // namespace

// Every form of the list comes out drawn, and each figure of its text page
// stands on the drawn page at its layout column and grid line, inside the
// box drawn for it: rules left, right, above and below the figure at 144 dpi.
TEST_F(DrawnForms, EveryFigureOfTheReturnStandsInItsBox) {
    std::vector<std::pair<int, std::string>> pages = drawnPages();
    ASSERT_FALSE(pages.empty());
    int total = 0;
    constexpr int Dpi = 144;
    for (auto &[page, name] : pages) {
        SCOPED_TRACE(name + " on page " + std::to_string(page));
        LayoutSource layout = readLayout(name);
        Picture picture = pdfPicture(Pdf, page, Dpi);
        ASSERT_GT(picture.width, 0);
        const std::vector<std::string> &lines = Text[page - 1];
        std::vector<int> from = layoutLinesOf(lines, layout);
        int figures = 0;
        for (size_t i = 0; i < lines.size(); i++) {
            int k = from[i];
            if (k < 0) continue;
            const std::string &line = lines[i];
            std::istringstream in(line);
            size_t at = 0;
            for (std::string word; in >> word;) {
                at = line.find(word, at);
                size_t c = at;
                at += word.size();
                if (c >= 80 || layout.kind[k][c] != 'n' || !isAmount(word)) continue;
                // The amount's columns, from the picture's first to its last.
                size_t first = c, last = c;
                while (first > 0 && layout.kind[k][first - 1] == 'n') first--;
                while (last + 1 < 80 && layout.kind[k][last + 1] == 'n') last++;
                // A caption's closing parenthesis just after the amount is
                // the box's on the drawn form.
                if (c + word.size() > last + 1 && word.back() == ')' && layout.text[k].size() > last + 1 &&
                    layout.text[k][last + 1] == ')')
                    word.pop_back();
                figures++;
                double baseline = baselineY(gridLineOf(layout, k));
                double x = columnX(static_cast<int>(c));
                const PdfWord *w = wordAt(page, word, x, baseline);
                ASSERT_NE(w, nullptr) << "layout line " << k << ": " << word << " not at column " << c;
                expectBoxAround(picture, Dpi, columnX(static_cast<int>(first)), columnX(static_cast<int>(last) + 1),
                                x, w->xMax, baseline, word);
            }
        }
        total += figures;
    }
    EXPECT_GT(total, 500) << "the pinned return's figures were looked at";
}

// The name and the social security number of the return stand on the name
// line of every drawn page, in their layout columns.
TEST_F(DrawnForms, TheNameAndNumberHeadEveryDrawnPage) {
    std::vector<std::pair<int, std::string>> pages = drawnPages();
    ASSERT_FALSE(pages.empty());
    for (auto &[page, name] : pages) {
        SCOPED_TRACE(name + " on page " + std::to_string(page));
        LayoutSource layout = readLayout(name);
        // The name line: the layout line that prints the heading's name.
        const std::vector<std::string> &lines = Text[page - 1];
        std::vector<int> from = layoutLinesOf(lines, layout);
        size_t i = 0;
        while (i < lines.size() && !(from[i] >= 0 && layout.marked[from[i]][0] && layout.marked[from[i]][54])) i++;
        ASSERT_LT(i, lines.size());
        int k = from[i];
        std::string line = lines[i];
        // The blank rest of an underlined field prints as underscores.
        for (size_t at = line.find("___"); at != std::string::npos; at = line.find("___", at))
            while (at < line.size() && line[at] == '_') line[at++] = ' ';
        size_t ssnAt = line.find_first_not_of(' ', 55);
        ASSERT_NE(ssnAt, std::string::npos) << line;
        auto squeezed = [](std::string s) {
            s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
            return s;
        };
        std::string taxpayer = squeezed(line.substr(0, 55)), ssn = squeezed(line.substr(ssnAt));
        ASSERT_FALSE(taxpayer.empty());
        double baseline = baselineY(gridLineOf(layout, k));
        EXPECT_EQ(textAt(page, columnX(0), columnX(55), baseline), taxpayer) << "the name";
        EXPECT_EQ(textAt(page, columnX(55), columnX(74), baseline), ssn) << "the number";
    }
}

// The drawn pages are in the form's proportional faces, the figures in the
// data face; the title block names the form and its year.
TEST_F(DrawnForms, DrawnPagesUseTheProportionalFaces) {
    std::string fonts = runCommand("pdffonts '" + Pdf + "'").output;
    EXPECT_NE(fonts.find("DejaVuSans "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
    std::vector<std::pair<int, std::string>> pages = drawnPages();
    for (auto &[page, name] : pages) {
        SCOPED_TRACE(name + " on page " + std::to_string(page));
        std::string text = runCommand("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" +
                                      Pdf + "' - 2>/dev/null").output;
        EXPECT_NE(text.find("1993"), std::string::npos);
        EXPECT_NE(text.find("OMB No. 1545-"), std::string::npos);
        EXPECT_NE(text.find("Sequence No."), std::string::npos);
        // Not the typewriter page: the layout's heading line is not printed.
        EXPECT_EQ(text.find(trimRight(readLayout(name).text[0])), std::string::npos);
    }
}

// The worksheets, the supplemental schedule, the invoice and the exception
// report print in the typewriter style of the text printout: the PDF page
// holds the printout's heading line as it stands there.
TEST_F(DrawnForms, WorksheetsInvoiceAndReportsKeepTheTypewriterStyle) {
    const char *const kept[] = {"W-2 WAGE WORKSHEET", "OTHER INCOME WORKSHEET", "SUPPLEMENTAL SCHEDULE", "CLIENT INVOICE",
                                "EXCEPTION REPORT"};
    std::string all = runCommand("pdftotext -layout '" + Pdf + "' - 2>/dev/null").output;
    for (const char *heading : kept) {
        SCOPED_TRACE(heading);
        bool inText = false;
        for (const auto &page : Text)
            for (const std::string &line : page)
                if (line.find(heading) != std::string::npos) inText = true;
        EXPECT_TRUE(inText);
        EXPECT_NE(all.find(heading), std::string::npos);
    }
}

// Each drawn page of the pinned return looks as it did when it was looked
// at: a 40-dpi picture within 1 % of its reference (ORVATA_UPDATE_GOLDEN=1
// writes the references).
TEST_F(DrawnForms, EachDrawnPageMatchesItsReferencePicture) {
    std::map<std::string, bool> done;
    for (auto &[page, name] : drawnPages()) {
        if (done[name]) continue;  // the first instance of each form
        done[name] = true;
        SCOPED_TRACE(name);
        expectLikeItsReference(Pdf, page, name);
    }
}

// Schedule A shades its outer amount column beside the lines whose amounts
// go in the inner column, and leaves white the outer column's own boxes:
// in a grey picture at 100 dpi, the inside of the outer column on each
// line (between its rule places, a little in from its sides) is nearly
// all the light screen, or nearly none of it.
TEST_F(DrawnForms, ScheduleAShadesTheOuterColumnBesideInnerColumnLines) {
    int page = 0;
    for (auto &[p, name] : drawnPages())
        if (name == "SCHA" && !page) page = p;
    ASSERT_GT(page, 0);
    GreyPicture g = pdfGreyPicture(Pdf, page, 100);
    ASSERT_GT(g.width, 0);
    auto screened = [&](int k) {
        double top = baselineY(k - 1) + 0.045 * PointsPerInch + 2, bottom = baselineY(k) + 0.045 * PointsPerInch - 2;
        int grey = 0, all = 0;
        for (int y = static_cast<int>(top * 100 / 72); y <= static_cast<int>(bottom * 100 / 72); y++)
            for (int x = static_cast<int>((columnX(61) + 2) * 100 / 72); x <= static_cast<int>(7.65 * 100); x++) {
                int v = g.at(x, y);
                grey += v >= 194 && v <= 214;
                all++;
            }
        return static_cast<double>(grey) / all;
    };
    struct Row {
        const char *name;
        int gridLine;  // Schedule A places its layout lines on the grid lines of their numbers
        bool shaded;
    };
    const Row rows[] = {
        {"line 1", 5, true},        {"line 2", 6, true},         {"line 3", 7, true},    {"line 4", 8, false},
        {"line 5", 9, true},        {"line 7", 12, true},        {"line 8", 13, false},  {"line 9a", 15, true},
        {"line 9b", 20, true},      {"line 11", 22, true},       {"line 12", 23, false}, {"line 13", 24, true},
        {"line 15", 27, true},      {"line 16", 28, false},      {"line 17", 29, false}, {"line 18", 30, false},
        {"line 19", 32, true},      {"line 22", 38, true},       {"line 23", 39, true},  {"line 24", 40, false},
        {"line 25's list", 44, true}, {"line 25's total", 46, false}, {"line 26", 51, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        double f = screened(r.gridLine);
        if (r.shaded)
            EXPECT_GT(f, 0.8);
        else
            EXPECT_LT(f, 0.05);
    }
}

// ---------------------------------------------------------------- the drawing step

namespace {

std::string StepPdf;
void captureStep(const uint8_t *b, size_t n) { StepPdf.append(reinterpret_cast<const char *>(b), n); }

std::vector<uint16_t> cellsOf(const std::string &text) {
    std::vector<uint16_t> cells(text.begin(), text.end());
    cells.push_back(0);
    return cells;
}

}  // namespace

// The step on its own, for Schedule A: lines given by layout line number
// land on their grid lines whatever was skipped before them (here layout
// line 25, the section a return without impairment expenses leaves out), a
// layout line given again starts a second page, a begun form that gets no
// line makes no page, and a form dropped (printing stopped) leaves nothing.
TEST(DrawnStep, LinesLandOnTheirGridLinesAndARepeatStartsAPage) {
    if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
    const DrawnPageData *page = drawnPageOf("SCHA");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(drawnPageOf("W2WS"), nullptr) << "a worksheet has no drawn page";
    void (*saved)(const uint8_t *, size_t) = PdfOut;
    PdfOut = captureStep;
    StepPdf.clear();
    pdfOutputBegin();
    ASSERT_TRUE(StartGraphicRun(PRINTER_PDF));
    beginDrawnForm("SCHA");
    finishDrawnForm();  // nothing given: no page
    beginDrawnForm("SCHA");
    struct Given {
        int layoutLine;
        const char *text;
    };
    const Given first[] = {{5, "                                                1,111."},
                           {24, "                                                2,222."},
                           {26, "                                                3,333."}};
    for (const Given &g : first) {
        std::vector<uint16_t> c = cellsOf(g.text);
        drawnFormLine(g.layoutLine, c.data(), static_cast<int>(c.size()) - 1);
    }
    std::vector<uint16_t> again = cellsOf("                                                4,444.");
    drawnFormLine(5, again.data(), static_cast<int>(again.size()) - 1);  // the form again: page 2
    finishDrawnForm();
    beginDrawnForm("SCHA");
    drawnFormLine(5, again.data(), static_cast<int>(again.size()) - 1);
    beginDrawnForm(nullptr);  // stopped: the held page is dropped
    EndGraphicRun();
    pdfOutputEnd();
    PdfOut = saved;
    char tmpl[] = "/tmp/orvata-step-XXXXXX";
    std::string dir = mkdtemp(tmpl), path = dir + "/step.pdf";
    writeBytes(path, StepPdf);
    EXPECT_NE(runCommand("pdfinfo '" + path + "'").output.find("Pages:           2"), std::string::npos);
    std::vector<PdfWord> words = pdfWords(path);
    struct Expected {
        const char *name;
        int page;
        const char *figure;
        int gridLine;
    };
    const Expected expected[] = {{"line 1", 1, "1,111.", 5},
                                 {"line 24", 1, "2,222.", 24},
                                 {"after the skipped line", 1, "3,333.", 26},
                                 {"the form again", 2, "4,444.", 5}};
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.name);
        std::string joined;
        double xMin = 1e9;
        for (const PdfWord &w : words)
            if (w.page == e.page && w.yMin < baselineY(e.gridLine) && w.yMax > baselineY(e.gridLine) &&
                std::fabs(w.yMax - baselineY(e.gridLine)) < 4 && w.xMin > columnX(47)) {
                joined += w.text;
                xMin = std::min(xMin, w.xMin);
            }
        EXPECT_EQ(joined, e.figure);
        EXPECT_NEAR(xMin, columnX(48), 1.0);
    }
    runCommand("rm -rf '" + dir + "'");
}

// ---------------------------------------------------------------- the print command

namespace {

std::string printIn(const std::string &dir, const std::string &args) {
    return runCommand("cd '" + dir + "' && env -u TERM ORVATA_HOME='" + dir + "/home' " + ORVATA_BINARY +
                      " print PINNED --calc " + args + " 2>&1")
        .output;
}

}  // namespace

// Print > Current Form from a Schedule A screen (the command line's --form)
// prints the drawn page on the PDF type; the other printer types print
// Schedule A in the typewriter style, as before.
TEST_F(DrawnForms, OnlyThePdfTypeDrawsTheForms) {
    std::string pdf = Dir + "/CURRENT.PDF";
    printIn(Dir, "--form AM --printer PDF -o CURRENT.PDF");
    ASSERT_EQ(readBytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_NE(runCommand("pdfinfo '" + pdf + "'").output.find("Pages:           1"), std::string::npos);
    std::string drawn = runCommand("pdftotext '" + pdf + "' - 2>/dev/null").output;
    EXPECT_NE(drawn.find("Itemized Deductions"), std::string::npos);
    EXPECT_NE(drawn.find("OMB No. 1545-0074"), std::string::npos);
    const std::string heading = trimRight(readLayout("SCHA").text[0]);
    EXPECT_EQ(drawn.find(heading), std::string::npos) << "not the typewriter page";
    struct Case {
        const char *name, *args;
    };
    const Case cases[] = {{"LaserJet", "--form AM --printer \"hp l\" -o OUT"},
                          {"Epson 9-pin", "--form AM --printer \"epson fx\" -o OUT"},
                          {"text only", "--form AM --printer Generic -o OUT"},
                          {"LaserJet full return", "--full --printer \"hp l\" -o OUT"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runCommand("rm -f '" + Dir + "/OUT'");
        printIn(Dir, c.args);
        std::string out = readBytes(Dir + "/OUT");
        EXPECT_NE(out.find(heading), std::string::npos) << out.substr(0, 300);
        EXPECT_NE(out.find("Medical and dental expenses"), std::string::npos);
    }
}

// ---------------------------------------------------------------- from the screens

namespace {

class DrawnFromTheScreens : public ReturnSession {
  protected:
    void SetUp() override {
        if (!havePopplerTools()) GTEST_SKIP() << "poppler-utils is not installed";
        ReturnSession::SetUp();
    }
};

// The layout line and the columns of the amount a layout prints as var.
struct Field {
    int line = -1, first = 0, last = 0;
};
Field fieldOf(const LayoutSource &layout, const std::string &name, const std::string &var) {
    int k = 0;
    for (const std::string &l : sourceLines(std::string(ORVATA_SOURCE_DIR) + "/data/layouts/" + name + ".lay")) {
        if (l.empty() || l[0] != '|') continue;
        size_t tick = l.find('`');
        if (tick != std::string::npos && l.find(" " + var, tick) != std::string::npos &&
            l.find(var, tick) == tick + 2) {
            Field f{k, 0, 0};
            const std::string &kind = layout.kind[k];
            f.first = static_cast<int>(kind.find('n'));
            f.last = f.first;
            while (f.last + 1 < 80 && kind[f.last + 1] == 'n') f.last++;
            return f;
        }
        k++;
    }
    return {};
}

}  // namespace

// Print > Current Form Only on a Schedule A screen, the PDF type as
// delivered: one drawn page with the amounts typed on the screens in their
// boxes (the impairment section left out above line 25 moves nothing), and
// the name and number on the name line.
TEST_F(DrawnFromTheScreens, CurrentFormOnScheduleAIsTheDrawnPage) {
    newReturn("DRAWN");
    entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL 62701", "N", "", "PAT LEE", "CLERK", "", "",
             "1"});
    pageDown();
    entries({"Y"});
    toScreen(altKey('W'), 'W');
    entries({"A"});
    w2("T", "ACME CORP", "62000.00", "11000.00", "57600.00", "3571.20", "899.00", "2400.00");
    toScreen(altKey('S'), 'A');  // AM
    pageDown();                  // AT
    entries({"", "3100"});
    pageDown();  // AI
    entries({"7800"});
    pageDown();  // AC
    entries({"UNITED WAY", "1200", "1", "50"});
    calculate();
    toScreen(altKey('S'), 'A');        // back on Schedule A, screen AM
    headlessKeys({altKey('P'), 'C'});  // Print > Current Form Only
    headlessKey('O');
    headlessType("SCHA.PDF\n");
    run();
    std::string pdf = dir + "/SCHA.PDF";
    ASSERT_EQ(readBytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_NE(runCommand("pdfinfo '" + pdf + "'").output.find("Pages:           1"), std::string::npos);
    std::vector<PdfWord> words = pdfWords(pdf);
    LayoutSource layout = readLayout("SCHA");
    struct Typed {
        const char *var, *figure;
    };
    const Typed typed[] = {{"F:line6", "3,100."}, {"F:line9a", "7,800."}, {"F:line13", "1,200."}};
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.var);
        Field f = fieldOf(layout, "SCHA", t.var);
        ASSERT_GE(f.line, 0);
        double baseline = baselineY(gridLineOf(layout, f.line));
        std::string joined;
        for (const PdfWord &w : words)
            if (w.yMin < baseline && w.yMax > baseline && std::fabs(w.yMax - baseline) < 4 &&
                w.xMin >= columnX(f.first) - 1 && w.xMax <= columnX(f.last + 1) + 1)
                joined += w.text;
        EXPECT_EQ(joined, t.figure) << "in the box of layout line " << f.line;
    }
    // The name line: layout line 3.
    double nameLine = baselineY(gridLineOf(layout, 3));
    std::string name, ssn;
    for (const PdfWord &w : words)
        if (w.yMin < nameLine && w.yMax > nameLine && std::fabs(w.yMax - nameLine) < 4) {
            (w.xMin < columnX(55) ? name : ssn) += w.text + " ";
        }
    EXPECT_EQ(name, "PAT LEE ");
    EXPECT_EQ(ssn, "123-45-6789 ");
}

// Page 2 of Schedule F prints only for a farm on the accrual method, which
// the pinned return does not have: a small farm return typed on the screens
// (Part III: sales 50,000, program payments 2,000, custom hire 1,000;
// inventory 10,000 + 6,000 bought - 12,000 left) prints both pages from
// Print > Current Form Only, and page 2 is the drawn page with the typed
// and the computed figures of Part III in their boxes and the name and
// number on its name line.
TEST_F(DrawnFromTheScreens, AnAccrualFarmPrintsPartIIIInItsBoxes) {
    newReturn("FARM");
    entries({"DANA FIELD", "444-55-6666", "12 FARM RD", "", "SALINA KS 67401", "N", "", "DANA FIELD", "FARMER", "",
             "", "1"});
    pageDown();
    entries({"Y"});
    toScreen(altKey('S'), 'F');  // FN
    entries({"A", "T", "FIELD FARM", "WHEAT AND CATTLE", "0111", "", "Y", "", "Y"});
    pageDown(4);  // FI, FE, FT, FA
    entries({"50000", "", "", "2000", "2000", "", "", "", "", "1000", "", "10000", "6000", "12000"});
    headlessKeys({altKey('P'), 'C'});  // Print > Current Form Only
    headlessKey('O');
    headlessType("SCHF.PDF\n");
    run();
    std::string pdf = dir + "/SCHF.PDF";
    ASSERT_EQ(readBytes(pdf).substr(0, 5), "%PDF-");
    ASSERT_NE(runCommand("pdfinfo '" + pdf + "'").output.find("Pages:           2"), std::string::npos);
    constexpr int Page = 2, Dpi = 144;
    std::vector<PdfWord> words = pdfWords(pdf);
    Picture picture = pdfPicture(pdf, Page, Dpi);
    ASSERT_GT(picture.width, 0);
    LayoutSource layout = readLayout("SCHF2");
    struct Figure {
        const char *var, *figure;
    };
    const Figure figures[] = {{"F:line38", "50,000."}, {"F:line40a", "2,000."}, {"F:line43", "1,000."},
                              {"F:line45", "53,000."}, {"F:line46", "10,000."}, {"F:line47", "6,000."},
                              {"F:line48", "16,000."}, {"F:line49", "12,000."}, {"F:line50", "4,000."},
                              {"F:line51", "49,000."}};
    for (const Figure &f : figures) {
        SCOPED_TRACE(f.var);
        Field field = fieldOf(layout, "SCHF2", f.var);
        ASSERT_GE(field.line, 0);
        double baseline = baselineY(gridLineOf(layout, field.line));
        double left = columnX(field.first), right = columnX(field.last + 1);
        std::string joined;
        double xMin = 1e9, xMax = 0;
        for (const PdfWord &w : words)
            if (w.page == Page && w.yMin < baseline && w.yMax > baseline && std::fabs(w.yMax - baseline) < 4 &&
                w.xMin >= left - 1 && w.xMax <= right + 1) {
                joined += w.text;
                xMin = std::min(xMin, w.xMin);
                xMax = std::max(xMax, w.xMax);
            }
        ASSERT_EQ(joined, f.figure) << "in the columns of layout line " << field.line;
        expectBoxAround(picture, Dpi, left, right, xMin, xMax, baseline, f.figure);
    }
    double nameLine = baselineY(gridLineOf(layout, 2));
    std::string name, ssn;
    for (const PdfWord &w : words)
        if (w.page == Page && w.yMin < nameLine && w.yMax > nameLine && std::fabs(w.yMax - nameLine) < 4)
            (w.xMin < columnX(55) ? name : ssn) += w.text + " ";
    EXPECT_EQ(name, "DANA FIELD ");
    EXPECT_EQ(ssn, "444-55-6666 ");
    expectLikeItsReference(pdf, Page, "SCHF2");
}

// ---------------------------------------------------------------- the page compiler

namespace {

// Compiles a drawn form's source beside two bare Form 1040 pages: the
// compiler's status, its messages and what it generated.
struct FormCompiled {
    int code;
    std::string output, generated;
};
FormCompiled compileForm(const std::string &name, const std::string &body, const std::string &page1 = "") {
    char tmpl[] = "/tmp/orvata-pagec-form-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    writeBytes(dir + "/1040P1.pg", page1.empty() ? "page: 1040P1\ntext-lines: 2\n" : page1);
    writeBytes(dir + "/1040P2.pg", "page: 1040P2\ntext-lines: 2\n");
    writeBytes(dir + "/" + name + ".pg", body);
    RunResult r = runCommand(std::string(ORVATA_PAGEC) + " --metrics " + ORVATA_FONT_METRICS + " --out " + dir +
                             "/out.cpp " + dir + "/1040P1.pg " + dir + "/1040P2.pg " + dir + "/" + name + ".pg 2>&1");
    FormCompiled out{r.status, r.output, exists(dir + "/out.cpp") ? readBytes(dir + "/out.cpp") : ""};
    runCommand("rm -rf '" + dir + "'");
    return out;
}

}  // namespace

// place: each layout line on one grid line of the page, and only on a drawn
// form; the generated table gives every layout line its grid line.
TEST(DrawnPageCompiler, PlaceGivesEachLayoutLineOneGridLine) {
    struct Case {
        const char *name, *source, *message;
    };
    const Case cases[] = {
        {"a line placed twice", "page: SCHX\ntext-lines: 6\nplace 0 3 1\nplace 3 4 5\n",
         "SCHX.pg:4: layout line 3 is placed twice"},
        {"below the text lines", "page: SCHX\ntext-lines: 6\nplace 0 5 1\n",
         "layout line 5 is placed below the page's text lines"},
        {"the last before the first", "page: SCHX\ntext-lines: 6\nplace 4 2 1\n",
         "SCHX.pg:3: place needs layout lines 0-63, the first not after the last, and a grid line"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FormCompiled r = compileForm("SCHX", c.source);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    FormCompiled on1040 = compileForm("SCHX", "page: SCHX\ntext-lines: 2\n",
                                      "page: 1040P1\ntext-lines: 2\nplace 0 1 0\n");
    EXPECT_NE(on1040.code, 0);
    EXPECT_NE(on1040.output.find("the Form 1040 pages take their data lines in order: no place"), std::string::npos)
        << on1040.output;
    FormCompiled ok = compileForm("SCHX", "page: SCHX\ntext-lines: 6\nplace 0 1 2\nplace 2 2 0\n");
    ASSERT_EQ(ok.code, 0) << ok.output;
    // Lines 0 and 1 on grid lines 2 and 3, line 2 on 0, 3 to 5 where they
    // are, and the lines past the page's six not drawn.
    EXPECT_NE(ok.generated.find("Lines0[64] = {2,3,0,3,4,5,-1,"), std::string::npos) << ok.generated;
    EXPECT_NE(ok.generated.find("{\"SCHX\", Form0, "), std::string::npos);
}
