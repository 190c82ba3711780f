// The PDF copy for the system's print spooler, checked with a real PDF
// reader (poppler-utils): the graphic Form 1040 drawn from the page images
// puts the return's figures at their places and renders like the printers'
// 300-dpi picture, its shaded areas grey beneath what lies over them; text
// printouts become pages of 10 characters and 6 lines to the inch with bold
// and underline; everything through the print command with the delivered
// printer type.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "graphic/device.h"
#include "graphic/drawn.h"
#include "graphic/graphic.h"
#include "graphic/pdf.h"
#include "print/printers.h"
#include "tests/pdf_readback.h"
#include "tests/files.h"
#include "tests/graphic_pictures.h"
#include "tests/whole_return.h"

namespace {

std::string Pdf;
void capturePdf(const uint8_t *b, size_t n) { Pdf.append(reinterpret_cast<const char *>(b), n); }
// One picture for each page begun by drawPages, which appends it before BeginGraphicPage.
// captureRow writes to the last one, so a row arriving while this is empty would have nowhere to
// go.
std::vector<Picture> Pictures;
void captureRow(int row, const uint8_t *bytes) { Pictures.back().putRow(row - FirstPageRow, bytes, BandDots); }

// The status is 0 just when the shell finds both programs; the tests that need them are skipped
// otherwise.
bool havePoppler() { return system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0; }

std::string tempDir() {
    // mkdtemp overwrites the X's in place, so the template has to be a writable array and not a
    // string literal.
    char tmpl[] = "/tmp/orvata-pdf-XXXXXX";
    return mkdtemp(tmpl) ? std::string(tmpl) : std::string("/tmp");
}

// Returns void because ASSERT_NE needs that. A failed open ends this helper alone; the calling
// test carries on.
void writeFile(const std::string &path, const std::string &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

using Lines = std::vector<std::string>;

std::vector<Lines> goldenDataLines() {
    std::string t = readBytes(std::string(ORVATA_TEST_DATA) + "/golden/F1040_IRS.TXT");
    std::vector<Lines> pages(1);
    std::string line;
    for (size_t i = 0; i < t.size(); i++) {
        char c = t[i];
        if (c == 27) {
            // Steps over the bytes after the escape, two for ESC - 0 and one for ESC E or ESC F;
            // the loop's own i++ then leaves the sequence.
            i += t[i + 1] == '-' ? 2 : 1;
            continue;
        }
        if (c == '\r') continue;
        if (c == '\n' || c == '\f') {
            // Drops the first five columns. A line of five characters or fewer stays in the list
            // as an empty one, because DrawTextLine must be called for it too or the lines below
            // would move up the grid.
            pages.back().push_back(line.size() > 5 ? line.substr(5) : "");
            line.clear();
            if (c == '\f') pages.emplace_back();
            continue;
        }
        line += c;
    }
    // A form feed opens a new page even at the end of the text, so two pages that both end in one
    // give three entries; the empty third is cut here. A shorter text is filled up, so data[0] and
    // data[1] exist.
    pages.resize(2);
    return pages;
}

// Draws the same two pages for whatever class is given, so the PDF and the DeskJet picture it is
// compared with come from the same data. The order is fixed: start the run, then begin, lines and
// finish for both pages, then end the run.
void drawPages(int cls, const std::vector<Lines> &data) {
    ASSERT_TRUE(StartGraphicRun(cls));
    for (int p = 0; p < 2; p++) {
        Pictures.emplace_back(BandDots, 0);
        BeginGraphicPage(p + 1);
        for (const std::string &l : data[p]) {
            uint16_t cells[81] = {};
            int n = 0;
            // The cast to uint8_t keeps characters above 127 from being sign-extended into the
            // 16-bit cells. Text past column 80 is cut off.
            for (; n < static_cast<int>(l.size()) && n < 80; n++) cells[n] = static_cast<uint8_t>(l[n]);
            DrawTextLine(cells, n);
        }
        FinishGraphicPage();
    }
    EndGraphicRun();
}

// The output hooks are globals, so the fixture notes their values when it is constructed and puts
// them back in TearDown; otherwise a later test would write into Pdf or Pictures.
class PdfCopy : public ::testing::Test {
  protected:
    std::string dir;
    void (*savedPdfOut)(const uint8_t *, size_t) = PdfOut;
    void (*savedGraphicOut)(const uint8_t *, size_t) = GraphicOut;
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        dir = tempDir();
        Pdf.clear();
        Pictures.clear();
        PdfOut = capturePdf;
    }
    void TearDown() override {
        PdfOut = savedPdfOut;
        GraphicOut = savedGraphicOut;
        BandRowSeen = nullptr;
        // TearDown also runs after a skipped SetUp, when dir is still empty and there is nothing
        // to remove.
        if (!dir.empty()) runCommand("rm -rf " + dir);
    }
};

}  // namespace

TEST_F(PdfCopy, TheGraphicForm1040AndATextPageReadBackWithAPdfReader) {
    std::vector<Lines> data = goldenDataLines();
    pdfOutputBegin();
    drawPages(PRINTER_PDF, data);
    // A text printout after the form: PCL bold and underline codes, an
    // overstruck word and underscores under another, as PrinterLine sends them.
    for (char c : std::string("     \033(s3BBOLD\033(s0B plain \033&dDunder\033&d@ twice  lined\r"
                              "                      twice  _____\r\n"
                              "     second line\r\f"))
        pdfOutputText(static_cast<uint8_t>(c));
    pdfOutputEnd();
    std::string path = dir + "/copy.pdf";
    writeFile(path, Pdf);
    ASSERT_EQ(Pdf.substr(0, 5), "%PDF-");

    std::string info = runCommand("pdfinfo '" + path + "'").output;
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;

    // The figures at their places: line k's baseline at (1728 + 600 k) / 50
    // points, column c at (1800 + 360 c) / 50.
    std::vector<PdfWord> w = pdfWords(path);
    struct Figure {
        int page;
        const char *text;
        int line, column;
    };
    const Figure figures[] = {
        {1, "123-45-6789", 3, 53}, {1, "83,501.", 32, 64}, {1, "82,516.", 58, 64},
        {2, "13,818.", 32, 64},    {2, "622.", 41, 67},    {2, "TAXPRO", 58, 20},
    };
    for (const Figure &f : figures) {
        SCOPED_TRACE(f.text);
        const PdfWord *found = nullptr;
        for (const PdfWord &x : w)
            if (x.page == f.page && x.text == f.text) found = &x;
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->xMin, (1800 + 360.0 * f.column) / 50, 3.0);
        EXPECT_NEAR(found->yMax, (1728 + 600.0 * f.line) / 50, 4.0);
    }
    // The form's own words are text too.
    bool wages = false, owe = false;
    for (const PdfWord &x : w) {
        wages |= x.page == 1 && x.text == "Wages,";
        owe |= x.page == 2 && x.text == "OWE.";
    }
    EXPECT_TRUE(wages);
    EXPECT_TRUE(owe);

    // The text page: 10 characters to the inch from a quarter inch in, and
    // the bold word in the bold face.
    const PdfWord *bold = nullptr, *second = nullptr;
    for (const PdfWord &x : w) {
        if (x.page == 3 && x.text == "BOLD") bold = &x;
        if (x.page == 3 && x.text == "second") second = &x;
    }
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(bold->xMin, 18 + 5 * 7.2, 1.5);
    EXPECT_NEAR(second->yMax - bold->yMax, 12, 1.0) << "six lines to the inch";
    std::string fonts = runCommand("pdffonts '" + path + "'").output;
    EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans-Bold"), std::string::npos) << fonts;

    // Page 1 rendered at 100 dpi against the 300-dpi picture the printers
    // get: nearly every dark dot of one lies near a dot of the other.
    Pictures.clear();
    GraphicOut = [](const uint8_t *, size_t) {};
    BandRowSeen = captureRow;
    drawPages(PRINTER_DESKJET, data);
    Picture pdf = pdfPicture(path, 1, 100);
    ASSERT_EQ(pdf.width, 850);
    ASSERT_EQ(pdf.height, 1100);
    auto bandNear = [&](int px, int py) {
        for (int y = 3 * py - 3 - FirstPageRow; y <= 3 * py + 5 - FirstPageRow; y++)
            for (int x = 3 * px - 3 - BandLeft; x <= 3 * px + 5 - BandLeft; x++)
                if (Pictures[0].at(x, y)) return true;
        return false;
    };
    long dark = 0, matched = 0;
    for (int y = 0; y < pdf.height; y++)
        for (int x = 0; x < pdf.width; x++)
            if (pdf.at(x, y)) {
                dark++;
                matched += bandNear(x, y);
            }
    EXPECT_GT(dark, 20000);
    EXPECT_GT(matched, dark * 97 / 100) << matched << " of " << dark;
    long bandDots = 0, seen = 0;
    for (int y = 0; y < Pictures[0].height; y += 3)
        for (int x = 0; x < Pictures[0].width; x += 3)
            if (Pictures[0].at(x, y)) {
                bandDots++;
                int px = (x + BandLeft) / 3, py = (y + FirstPageRow) / 3;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; dy++)
                    for (int dx = -1; dx <= 1 && !near; dx++) near = pdf.at(px + dx, py + dy);
                seen += near;
            }
    EXPECT_GT(seen, bandDots * 90 / 100) << seen << " of " << bandDots;
    // The heavy rule under line 31 crosses the page; the right margin is blank.
    int ruleRow = static_cast<int>(std::lround((1728 + 600 * 31 + 162) / 36.0));
    int across = 0;
    for (int x = 50; x < 770; x++) across += pdf.at(x, ruleRow) || pdf.at(x, ruleRow + 1) || pdf.at(x, ruleRow - 1);
    EXPECT_GT(across, 700);
    for (int y = 0; y < pdf.height; y++)
        for (int x = 790; x < pdf.width; x++) ASSERT_FALSE(pdf.at(x, y)) << x << "," << y;
    // The text page: the underline under "under" and under the struck "lined".
    Picture text = pdfPicture(path, 3, 72);
    auto underlined = [&](int col) {
        int x = static_cast<int>(18 + 7.2 * col + 3), base = 18 + 9;
        for (int y = base + 1; y <= base + 3; y++)
            if (text.at(x, y)) return true;
        return false;
    };
    EXPECT_TRUE(underlined(17)) << "under, columns 16-20";
    EXPECT_TRUE(underlined(31)) << "lined, columns 29-33";
    EXPECT_FALSE(underlined(6)) << "BOLD, columns 5-8";
    EXPECT_FALSE(underlined(24)) << "twice, columns 22-26";
}

// An underlined word over a line of the tallest characters: at 288 dpi (4
// dots a point) at least 1.5 points of white lie between the underline and
// the line below.
TEST_F(PdfCopy, UnderlinesStayClearOfTheLineBelow) {
    pdfOutputBegin();
    for (char c : std::string("     \033&dDunder lined\033&d@\r\n     (|dlbh)(|dlb\r\f")) pdfOutputText(static_cast<uint8_t>(c));
    pdfOutputEnd();
    std::string path = dir + "/lines.pdf";
    writeFile(path, Pdf);
    Picture p = pdfPicture(path, 1, 288);
    ASSERT_GT(p.width, 0);
    auto darkRow = [&](int y) {
        for (int x = static_cast<int>((18 + 7.2 * 5) * 4); x < static_cast<int>((18 + 7.2 * 16) * 4); x++)
            if (p.at(x, y)) return true;
        return false;
    };
    int baseline = (18 + 9) * 4, next = baseline + 12 * 4;
    int y = baseline + 1;
    while (y < next && !darkRow(y)) y++;
    ASSERT_LT(y, next) << "no underline under the first line";
    while (y < next && darkRow(y)) y++;
    int underlineEnd = y;
    while (y < next + 8 && !darkRow(y)) y++;
    ASSERT_LT(y, next) << "the tall characters of the second line reach above its baseline";
    EXPECT_GE(y - underlineEnd, 6) << "white rows between the underline and the line below";
}

// A shaded box with a rule across it and a figure of the data line over
// it: rendered in grey at 100 dpi (36 page units a dot) the box is the
// light screen, the rule and the figure's strokes stay black, the paper
// around it stays white, and the figure still reads as text at its place.
TEST_F(PdfCopy, AShadedBoxIsGreyAndWhatLiesOverItStaysBlackAndReadable) {
    auto word = [](std::vector<uint8_t> &b, int v) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    std::vector<uint8_t> img;
    auto down = [&](int y) {
        img.push_back(0xFD);
        word(img, y);
    };
    auto atX = [&](int x) {
        img.push_back(0xFC);
        word(img, x);
    };
    // The box from x = 3000 to 9000 and y = 1928 to 2628, around data line 1
    // (y = 2328); a rule 24 units high across it at y = 2500.
    down(1600);
    down(2200);
    down(2524);
    atX(2400);
    img.push_back(0xFB);
    word(img, 24);
    word(img, 7200);
    down(2628);
    atX(3000);
    img.push_back(0xFA);
    word(img, 700);
    word(img, 6000);
    down(3200);
    img.push_back(0xFF);
    pdfOutputBegin();
    ASSERT_TRUE(StartGraphicRun(PRINTER_PDF));
    beginGraphicImage(img.data(), static_cast<uint32_t>(img.size()));
    uint16_t empty[1] = {0}, figure[16] = {};
    std::string line = "     12,345.";  // column 5: x = 3600 to 6120
    for (size_t i = 0; i < line.size(); i++) figure[i] = static_cast<uint8_t>(line[i]);
    DrawTextLine(empty, 0);
    DrawTextLine(figure, static_cast<int>(line.size()));
    FinishGraphicPage();
    EndGraphicRun();
    pdfOutputEnd();
    std::string path = dir + "/shade.pdf";
    writeFile(path, Pdf);
    ASSERT_EQ(Pdf.substr(0, 5), "%PDF-");

    GreyPicture g = pdfGreyPicture(path, 1, 100);
    ASSERT_EQ(g.width, 850);
    // Dots by their page units.
    auto level = [&](int x, int y) { return g.at(x / 36, y / 36); };
    struct Spot {
        const char *name;
        int x, y;
        int low, high;  // the grey level expected, 0 black to 255 white
    };
    const Spot spots[] = {
        {"the box right of the figure", 8000, 2100, 194, 214},
        {"the box below the rule", 4000, 2590, 194, 214},
        {"the box left of the figure", 3200, 2000, 194, 214},
        {"the paper right of the box", 9600, 2100, 250, 255},
        {"the paper above the box", 5000, 1800, 250, 255},
        {"the paper below the box", 5000, 2760, 250, 255},
        {"the rule over the box", 8000, 2488, 0, 60},
        {"the rule beside the box", 2600, 2488, 0, 60},
    };
    for (const Spot &s : spots) {
        SCOPED_TRACE(s.name);
        EXPECT_GE(level(s.x, s.y), s.low);
        EXPECT_LE(level(s.x, s.y), s.high);
    }
    // The figure's strokes: black dots among the grey in its cell.
    int black = 0, grey = 0;
    for (int y = 2328 - 300; y <= 2328; y += 12)
        for (int x = 3600; x < 6120; x += 12) {
            int v = level(x, y);
            black += v < 60;
            grey += v >= 194 && v <= 214;
        }
    EXPECT_GT(black, 20) << "the figure prints black on the box";
    EXPECT_GT(grey, black) << "and the screen shows between its strokes";

    std::vector<PdfWord> words = pdfWords(path);
    const PdfWord *found = nullptr;
    for (const PdfWord &w : words)
        if (w.text == "12,345.") found = &w;
    ASSERT_NE(found, nullptr);
    EXPECT_NEAR(found->xMin, 3600 / 50.0, 3.0);
    EXPECT_NEAR(found->yMax, 2328 / 50.0, 4.0);
}

// A text page's face advances by the cell of 10 to the inch, so a word is
// drawn as one string: its letters' boxes end where its last cell ends.
// Words of each weight, of narrow and wide letters, with a few blanks.
TEST_F(PdfCopy, TextPageLettersAdvanceByTheirCell) {
    pdfOutputBegin();
    for (char c : std::string("     iiiiiiiiii WWWWWWWWWW  \033(s3Bmmmmmmmm\033(s0B   l.l.l.l.l.\r\f"))
        pdfOutputText(static_cast<uint8_t>(c));
    pdfOutputEnd();
    std::string path = dir + "/cells.pdf";
    writeFile(path, Pdf);
    struct Word {
        const char *name, *text;
        int column, length;
    };
    const Word words[] = {
        {"narrow letters", "iiiiiiiiii", 5, 10},
        {"wide letters", "WWWWWWWWWW", 16, 10},
        {"bold after two blanks", "mmmmmmmm", 28, 8},
        {"after three blanks", "l.l.l.l.l.", 39, 10},
    };
    std::vector<PdfWord> found = pdfWords(path);
    for (const Word &w : words) {
        SCOPED_TRACE(w.name);
        const PdfWord *x = nullptr;
        for (const PdfWord &f : found)
            if (f.text == w.text) x = &f;
        ASSERT_NE(x, nullptr);
        EXPECT_NEAR(x->xMin, 18 + 7.2 * w.column, 0.05);
        EXPECT_NEAR(x->xMax, 18 + 7.2 * (w.column + w.length), 0.05);
    }
}

// The form drawing a page references (the Form XObject named in its
// resources), by object number; 0 when the page has none.
std::vector<int> formOfEachPage(const std::string &pdf) {
    auto object = [&](int n) {
        size_t at = pdf.find("\n" + std::to_string(n) + " 0 obj");
        return at == std::string::npos ? std::string() : pdf.substr(at, pdf.find("endobj", at) - at);
    };
    std::vector<int> forms;
    std::regex page("(\\d+) 0 obj\\s*<< /Type /Page\\b"), resources("/Resources (\\d+) 0 R"),
        xobject("/XObject << /x\\d+ (\\d+) 0 R");
    for (std::sregex_iterator i(pdf.begin(), pdf.end(), page), end; i != end; ++i) {
        std::string dict = object(std::stoi((*i)[1]));
        std::smatch m;
        if (std::regex_search(dict, m, resources)) dict += object(std::stoi(m[1]));
        forms.push_back(std::regex_search(dict, m, xobject) ? std::stoi(m[1]) : 0);
    }
    return forms;
}

// A form printed again (another instance) references the drawing of its
// first page instead of repeating it; another form has its own drawing.
// Each page still reads back with the form's words and its own figures.
TEST_F(PdfCopy, AFormPrintedAgainReusesItsDrawing) {
    pdfOutputBegin();
    ASSERT_TRUE(StartGraphicRun(PRINTER_PDF));
    struct Printed {
        const char *layout, *figure;
    };
    const Printed printed[] = {{"SCHA", "1,111."}, {"SCHA", "2,222."}, {"SCHB", "3,333."}, {"SCHA", "4,444."}};
    for (const Printed &p : printed) {
        beginDrawnForm(p.layout);
        std::string line = std::string(48, ' ') + p.figure;
        std::vector<uint16_t> cells(line.begin(), line.end());
        cells.push_back(0);
        drawnFormLine(5, cells.data(), static_cast<int>(line.size()));
        finishDrawnForm();
    }
    EndGraphicRun();
    pdfOutputEnd();
    std::string path = dir + "/again.pdf";
    writeFile(path, Pdf);
    std::vector<int> forms = formOfEachPage(Pdf);
    ASSERT_EQ(forms.size(), 4u);
    EXPECT_NE(forms[0], 0) << "the form is a drawing of its own";
    EXPECT_EQ(forms[1], forms[0]) << "Schedule A again";
    EXPECT_NE(forms[2], forms[0]) << "Schedule B";
    EXPECT_NE(forms[2], 0);
    EXPECT_EQ(forms[3], forms[0]) << "Schedule A after Schedule B";
    std::vector<PdfWord> words = pdfWords(path);
    for (size_t i = 0; i < 4; i++) {
        SCOPED_TRACE(printed[i].figure);
        bool figure = false, caption = false;
        for (const PdfWord &w : words)
            if (w.page == static_cast<int>(i) + 1) {
                figure |= w.text == printed[i].figure;
                for (const Printed &other : printed)
                    EXPECT_TRUE(other.figure == printed[i].figure || w.text != other.figure) << "a figure of another page";
                caption |= w.text == (i == 2 ? "Interest" : "Medical");
            }
        EXPECT_TRUE(figure);
        EXPECT_TRUE(caption);
    }
}

// Codes that switch bold and underline off put no mark on paper, so not even a PDF header may come
// out.
TEST_F(PdfCopy, NothingPrintedMakesNoDocument) {
    pdfOutputBegin();
    for (char c : std::string("\033&d@\033(s0B")) pdfOutputText(static_cast<uint8_t>(c));
    pdfOutputEnd();
    EXPECT_TRUE(Pdf.empty());
}

// ---------------------------------------------------------------- through the print command

namespace {

class PdfPrinting : public ReturnSession {
  protected:
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
        ReturnSession::SetUp();
    }
    // A single return: 25,000.00 wages, 3,000.00 withheld. By hand: taxable
    // 25,000 - 3,700 - 2,350 = 18,950, Tax Table 2,846, refund 154.
    void typeReturn() {
        newReturn("PDFRET");
        entries({"PAT LEE", "123-45-6789", "1 MAIN ST", "", "SPRINGFIELD IL", "N", "", "PAT LEE", "CLERK", "", "",
                 "1"});
        headlessKey(K_PGDN);
        entries({"Y"});
        headlessKeys({altKey('W'), 'W'});
        entries({"A", "T", "", "", "ACME CORP", "", "25000.00", "", "3000.00", "25000.00", "1550.00", "25000.00",
                 "362.50"});
        headlessKeys({altKey('O'), 'C'});
    }
    static std::string pdfText(const std::string &path) {
        return runCommand("pdftotext -layout '" + path + "' - 2>/dev/null").output;
    }
};

}  // namespace

TEST_F(PdfPrinting, TheDeliveredPrinterTypeMakesEveryPrintoutPdf) {
    ASSERT_EQ(runCommand(std::string("cp ") + ORVATA_BINARY_DIR + "/data/ORVA93.MAN .").status, 0);
    // The test chooses no printer type itself; this makes sure the PDF class is in force before
    // the printouts are asked for.
    headlessCheck([] { EXPECT_EQ(Options.PrinterClass, PRINTER_PDF); });
    typeReturn();
    headlessKeys({altKey('P'), 'G'});  // Print > Graphic Form 1040
    headlessKey('O');
    headlessType("FORM.PDF\n");
    headlessKeys({altKey('P'), 'P'});  // Print > Proof Form 1040
    headlessKey('O');
    headlessType("PROOF.PDF\n");
    headlessKeys({altKey('P'), 'M'});  // Print > Print Manual
    headlessKey('O');
    headlessType("MANUAL.PDF\n");
    run();
    // The files can be read only after run(). Each printout was given its own name, so none
    // replaces another.
    std::string form = pdfText("FORM.PDF"), proof = pdfText("PROOF.PDF"), manual = pdfText("MANUAL.PDF");
    EXPECT_EQ(readBytes("FORM.PDF").substr(0, 5), "%PDF-");
    EXPECT_NE(form.find("U.S. Individual Income Tax Return"), std::string::npos);
    EXPECT_NE(form.find("25,000."), std::string::npos);
    // The tax and the refund were not typed in, so finding them shows that computed results reach
    // the form.
    EXPECT_NE(form.find("2,846."), std::string::npos);
    EXPECT_NE(form.find("154."), std::string::npos);
    EXPECT_NE(form.find("PAT LEE"), std::string::npos);
    // An empty text would pass this check too; the searches above have already shown that the
    // form's text was read. The proof copy below must contain the same words.
    EXPECT_EQ(form.find("THIS PRINTOUT OF FORM 1040 IS NOT"), std::string::npos) << "the graphic form prints data only";
    EXPECT_NE(runCommand("pdfinfo FORM.PDF").output.find("Pages:           2"), std::string::npos);
    // The proof copy: text pages with the layout's labels.
    EXPECT_NE(proof.find("Wages, salaries, tips, etc."), std::string::npos);
    EXPECT_NE(proof.find("THIS PRINTOUT OF FORM 1040 IS NOT"), std::string::npos);
    EXPECT_NE(proof.find("2,846."), std::string::npos);
    EXPECT_NE(runCommand("pdfinfo PROOF.PDF").output.find("Pages:           2"), std::string::npos);
    // The manual: its pages with their headings.
    EXPECT_NE(manual.find("IRS REQUIREMENTS"), std::string::npos);
    EXPECT_NE(manual.find("Page 1"), std::string::npos);
}

// Line 33a of the graphic Form 1040 read back from the PDF: all four boxes
// checked on screen T; each X stands in a box just before its caption, on
// the caption's line, and none over the words of the count beside them.
TEST_F(PdfPrinting, Line33aMarksStandInTheBoxesBeforeTheirCaptions) {
    typeReturn();
    toScreen(altKey('1'), 'T');
    entries({"Y", "Y", "Y", "Y"});
    headlessKeys({altKey('O'), 'C'});
    headlessKeys({altKey('P'), 'G'});
    headlessKey('O');
    headlessType("FORM.PDF\n");
    run();
    std::vector<PdfWord> w = pdfWords("FORM.PDF");
    auto find = [&](const char *text, int nth) -> const PdfWord * {
        for (const PdfWord &x : w)
            if (x.page == 2 && x.text == text && nth-- == 0) return &x;
        return nullptr;
    };
    // The captions of line 33a, and the X marks of page 2 on their lines.
    const PdfWord *you = find("You", 0), *spouse = find("Spouse", 0);
    ASSERT_NE(you, nullptr);
    ASSERT_NE(spouse, nullptr);
    const PdfWord *blindYou = nullptr, *blindSpouse = nullptr, *add = find("Add", 0);
    for (const PdfWord &x : w) {
        if (x.page != 2) continue;
        if (x.text == "Blind;" && std::fabs(x.yMax - you->yMax) < 2) blindYou = &x;
        if (x.text == "Blind." && std::fabs(x.yMax - spouse->yMax) < 2) blindSpouse = &x;
    }
    ASSERT_NE(blindYou, nullptr);
    ASSERT_NE(blindSpouse, nullptr);
    ASSERT_NE(add, nullptr);
    Picture page = pdfPicture("FORM.PDF", 2, 150);
    ASSERT_GT(page.width, 0);
    struct Mark {
        const char *name;
        const PdfWord *caption;
    };
    const Mark marks[] = {{"you 65 or older", you},
                          {"you blind", blindYou},
                          {"spouse 65 or older", spouse},
                          {"spouse blind", blindSpouse}};
    for (const Mark &m : marks) {
        SCOPED_TRACE(m.name);
        const PdfWord *x = nullptr;
        for (const PdfWord &c : w)
            if (c.page == 2 && c.text == "X" && std::fabs(c.yMax - m.caption->yMax) < 3 && c.xMax <= m.caption->xMin &&
                (!x || c.xMax > x->xMax))
                x = &c;
        ASSERT_NE(x, nullptr) << "no X before the caption";
        EXPECT_LT(m.caption->xMin - x->xMax, 12.0) << "the X stands just before its caption (points)";
        EXPECT_TRUE(x->xMax < add->xMin || x->xMin > add->xMax) << "the X is clear of the count's words";
        // A box around the X: a check box spans its data column from 0.15
        // of a column (1.08 points) left of it to 0.85 right, so its sides
        // cross the X's mid height there, where the X itself has no dots
        // (150 dpi, 150/72 dots a point).
        int mid = static_cast<int>((x->yMin + x->yMax) / 2 * 150 / 72);
        auto darkNear = [&](double from, double to) {
            for (int px = static_cast<int>(from * 150 / 72); px <= static_cast<int>(to * 150 / 72); px++)
                if (page.at(px, mid)) return true;
            return false;
        };
        EXPECT_TRUE(darkNear(x->xMin - 2.2, x->xMin)) << "the box's left side";
        EXPECT_TRUE(darkNear(x->xMin + 5.4, x->xMin + 7.0)) << "the box's right side";
        EXPECT_FALSE(darkNear(x->xMin + 7.6, x->xMin + 9.6)) << "nothing drawn between the box and its caption";
    }
    // Exactly the four marks of 33a on its two lines.
    int onTheLines = 0;
    for (const PdfWord &c : w)
        if (c.page == 2 && c.text == "X" && (std::fabs(c.yMax - you->yMax) < 3 || std::fabs(c.yMax - spouse->yMax) < 3))
            onTheLines++;
    EXPECT_EQ(onTheLines, 4);
}

