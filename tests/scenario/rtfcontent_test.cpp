// What a scenario holds beyond formatted text: pictures, tables, lists, links, hidden text, the
// paragraph properties, text boxes, and what is said about the rest. Each is read, written and
// read again; the files of other programs in tests/fixtures/rtf are read the same way.

#include "scenario/rtf/rtfobjects.h"
#include "scenario/rtf/rtfreader.h"
#include "scenario/rtf/rtfwriter.h"

#include "scenario/rtfdescribe.h"
#include "scenario/rtfdocument.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using RtfTest::fixture;
using RtfTest::formatOf;

namespace {

// Lowercase hex with no separators, the form the picture data takes inside the RTF built by these
// tests.
QByteArray hex(const QByteArray &bytes) { return bytes.toHex(); }

// Encodes a plain-colour image as PNG into memory, so a picture's stored bytes can be compared
// byte for byte with what the reader keeps.
QByteArray pngBytes(int w, int h, QRgb color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Same as pngBytes but JPEG with a fixed colour. JPEG is lossy, so only the stored bytes and the
// decoded size are compared, never pixel colours.
QByteArray jpegBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// The pictures of a document in order.
QList<QTextImageFormat> pictures(const QTextDocument &d)
{
    // Adjacent characters with the same format merge into one fragment, so two identical pictures
    // side by side make a single fragment of length 2. Adding the format once per character gives
    // one entry per picture.
    QList<QTextImageFormat> out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    out << it.fragment().charFormat().toImageFormat();
    return out;
}

QList<const QTextTable *> tables(const QTextDocument &d)
{
    // Only direct children of the root frame are counted. A nested table, which the reader turns
    // into tabbed text, would not be seen here even if one were made.
    QList<const QTextTable *> out;
    for (QTextFrame *f : d.rootFrame()->childFrames())
        if (const auto *t = qobject_cast<const QTextTable *>(f))
            out << t;
    return out;
}

// A table's shape: each cell that starts at its place as "text RxC", the places it covers as ^.
QString shape(const QTextTable *t)
{
    // For a covered place, cellAt returns the spanning cell, whose own row or column differs from
    // (r, c). That is how "^" is chosen. Example: a cell at (0,0) spanning two columns gives
    // "Titre 1x2 | ^".
    QStringList rows;
    for (int r = 0; r < t->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c) {
                cells << QStringLiteral("^");
                continue;
            }
            QStringList text;
            // A cell may hold several paragraphs; they are joined with '/', so "un\par deux" in
            // one cell shows as "un/deux".
            for (QTextBlock b = t->document()->findBlock(cell.firstPosition());
                 b.isValid() && b.position() <= cell.lastPosition(); b = b.next())
                text << b.text();
            cells << QStringLiteral("%1 %2x%3").arg(text.join(QLatin1Char('/'))).arg(cell.rowSpan()).arg(cell.columnSpan());
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows.join(QLatin1Char('\n'));
}

// Reads, writes and reads again: the two readings must describe the same document.
void expectRoundTrip(const QByteArray &rtf, const std::string &what)
{
    // The second reading is compared with the first, not with the input bytes. A lossy first read
    // is allowed; what must be stable is write-then-read. An ASSERT failing here leaves only this
    // helper, and the calling test goes on.
    QTextDocument first, second;
    ASSERT_TRUE(Rtf::read(rtf, first).ok) << what;
    const QByteArray written = Rtf::write(first);
    ASSERT_TRUE(Rtf::read(written, second).ok) << what;
    EXPECT_EQ(RtfTest::describe(second).toStdString(), RtfTest::describe(first).toStdString()) << what;
}

}  // namespace

// Pictures -----------------------------------------------------------------------------------

TEST(RtfPictureTest, PngAndJpegKeepTheirBytesAndShowAtTheirGoalSizeScaled)
{
    const QByteArray png = pngBytes(40, 20, qRgb(200, 0, 0));
    const QByteArray jpeg = jpegBytes(16, 16);
    // Three pictures: the first has goal size and scaling, with CRLF inserted in its hex so the
    // reader must skip line ends inside the data. The second has no goal. The third comes as raw
    // \bin bytes, counted by its length, not as hex.
    const QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picw40\\pich20\\picwgoal1500\\pichgoal750\\picscalex50\\picscaley200\r\n"
                           + hex(png).insert(10, "\r\n") + "}b{\\pict\\jpegblip\\picw16\\pich16 " + hex(jpeg)
                           + "}c{\\pict\\pngblip\\bin" + QByteArray::number(png.size()) + " " + png + "}}";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    // Each picture takes one object replacement character in the text, U+FFFC.
    EXPECT_EQ(d.toPlainText(), QString::fromUtf8("a\uFFFCb\uFFFCc\uFFFC"));
    const QList<QTextImageFormat> p = pictures(d);
    ASSERT_EQ(p.size(), 3);

    EXPECT_EQ(p[0].property(Rtf::PictureBytes).toByteArray(), png);
    EXPECT_EQ(p[0].intProperty(Rtf::PictureKind), int(Rtf::PictureType::Png));
    // Twips to pixels divides by 15: 1500 / 15 = 100, then \picscalex50 halves it to 50.
    EXPECT_DOUBLE_EQ(p[0].width(), 50);    // 1500 twips is 100 pixels, at 50 %
    EXPECT_DOUBLE_EQ(p[0].height(), 100);  // 750 twips is 50 pixels, at 200 %
    // The document shows the very bytes it keeps: held once, not copied nor decoded at reading.
    const QVariant shown = d.resource(QTextDocument::ImageResource, QUrl(p[0].name()));
    ASSERT_EQ(shown.userType(), QMetaType::QByteArray);
    // Comparing the data pointers, not just the contents, shows the resource and the PictureBytes
    // property share one buffer.
    EXPECT_EQ(shown.toByteArray().constData(), p[0].property(Rtf::PictureBytes).toByteArray().constData());
    EXPECT_FALSE(QImage::fromData(shown.toByteArray()).isNull());

    EXPECT_EQ(p[1].property(Rtf::PictureBytes).toByteArray(), jpeg);
    EXPECT_EQ(p[1].intProperty(Rtf::PictureKind), int(Rtf::PictureType::Jpeg));
    // Without \picwgoal the width falls back to \picw, 16 pixels for this bitmap picture.
    EXPECT_DOUBLE_EQ(p[1].width(), 16);    // no goal: its pixels
    EXPECT_EQ(p[2].property(Rtf::PictureBytes).toByteArray(), png);   // \bin data

    // Written back unchanged, as hex, and read again the same.
    const QByteArray written = Rtf::write(d);
    // The scale is folded into the goal on writing: 1500 × 50 % = 750 and 750 × 200 % = 1500. This
    // is why no \picscalex needs to follow for the size to hold.
    EXPECT_TRUE(written.contains("\\pngblip\\picw40\\pich20\\picwgoal750\\pichgoal1500"));
    EXPECT_TRUE(written.contains("\\jpegblip"));
    QTextDocument again;
    ASSERT_TRUE(Rtf::read(written, again).ok);
    const QList<QTextImageFormat> q = pictures(again);
    ASSERT_EQ(q.size(), 3);
    // Sizes are compared with the first reading, so a second save changes neither bytes nor size.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q[i].property(Rtf::PictureBytes).toByteArray(), p[i].property(Rtf::PictureBytes).toByteArray()) << i;
        EXPECT_DOUBLE_EQ(q[i].width(), p[i].width()) << i;
        EXPECT_DOUBLE_EQ(q[i].height(), p[i].height()) << i;
    }
}

TEST(RtfPictureTest, BitmapsBecomePng)
{
    // A 2 x 2 device-independent bitmap, 24 bits, rows from the bottom: blue, green / red, white.
    QByteArray dib;
    // Appends the n low bytes of v, least significant first, as the bitmap header fields are
    // stored.
    const auto le = [&](quint32 v, int n) { for (int i = 0; i < n; ++i) dib.append(char((v >> (8 * i)) & 0xFF)); };
    // Header fields in order: header size 40, width 2, height 2, one plane, 24 bits per pixel, no
    // compression, 16 bytes of pixels, two resolution fields, and zero palette counts.
    le(40, 4); le(2, 4); le(2, 4); le(1, 2); le(24, 2); le(0, 4); le(16, 4); le(2835, 4); le(2835, 4); le(0, 4); le(0, 4);
    dib += QByteArray::fromHex("0000ffffffff0000");   // bottom row: red, white (B G R), padded
    dib += QByteArray::fromHex("ff000000ff000000");   // top row: blue, green
    // A 2 x 2 monochrome Windows bitmap, 2 bytes to a row: the first pixel of the first row set.
    const QByteArray mono = QByteArray::fromHex("80004000");
    QTextDocument d;
    ASSERT_TRUE(Rtf::read("{\\rtf1 {\\pict\\dibitmap0\\picw2\\pich2\\picwgoal300\\pichgoal300 " + hex(dib)
                              + "}{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel1\\wbmwidthbytes2 " + hex(mono) + "}}",
                          d).ok);
    const QList<QTextImageFormat> p = pictures(d);
    ASSERT_EQ(p.size(), 2);
    for (const QTextImageFormat &f : p) {
        EXPECT_EQ(f.intProperty(Rtf::PictureKind), int(Rtf::PictureType::Png));
        // Bitmap formats are not kept as they came. The reader stores PNG, hence the PNG signature
        // at the start.
        EXPECT_TRUE(f.property(Rtf::PictureBytes).toByteArray().startsWith("\x89PNG"));
    }
    const QImage bitmap = QImage::fromData(p[0].property(Rtf::PictureBytes).toByteArray());
    ASSERT_EQ(bitmap.size(), QSize(2, 2));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(bitmap.pixel(0, 1), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(1, 1), qRgb(255, 255, 255));
    // \picwgoal300 is 300 / 15 = 20 pixels, though the bitmap itself is 2 wide.
    EXPECT_DOUBLE_EQ(p[0].width(), 20);
    const QImage wbitmap = QImage::fromData(p[1].property(Rtf::PictureBytes).toByteArray());
    ASSERT_EQ(wbitmap.size(), QSize(2, 2));
    EXPECT_NE(wbitmap.pixel(0, 0), wbitmap.pixel(1, 0));
    EXPECT_EQ(wbitmap.pixel(0, 0), wbitmap.pixel(1, 1));
}

TEST(RtfPictureTest, MetafileShowsItsPngTwinAndAloneIsKeptAsABox)
{
    const QByteArray png = pngBytes(8, 8, qRgb(0, 0, 255));
    // Only their being kept unchanged is checked; nothing here depends on what these bytes say.
    const QByteArray wmf = QByteArray::fromHex("010009000003") + QByteArray(30, '\x07');
    // Word's pair: the PNG in \shppict, the metafile for older readers in \nonshppict; and the
    // other way round, a metafile in \shppict and a PNG after it.
    const QByteArray pair = "{\\rtf1 {\\*\\shppict{\\pict\\pngblip\\picwgoal240\\pichgoal240 " + hex(png)
                            + "}}{\\nonshppict{\\pict\\wmetafile8\\picw100\\pich100 " + hex(wmf) + "}}x"
                            + "{\\*\\shppict{\\pict\\emfblip\\picw100\\pich100 " + hex(wmf) + "}}{\\nonshppict{\\pict\\pngblip "
                            + hex(png) + "}}y}";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(pair, d).ok);
    EXPECT_EQ(d.toPlainText(), QString::fromUtf8("\uFFFCx\uFFFCy"));
    // Whichever group holds the PNG, \shppict or \nonshppict, the metafile twin is dropped and the
    // PNG is kept. So both pictures come out identical.
    for (const QTextImageFormat &f : pictures(d)) {
        EXPECT_EQ(f.property(Rtf::PictureBytes).toByteArray(), png);
        EXPECT_EQ(f.intProperty(Rtf::PictureKind), int(Rtf::PictureType::Png));
    }

    // A metafile with no twin: kept as it came, shown as a framed box of its size.
    const QByteArray emf = QByteArray::fromHex("01000000") + QByteArray(36, '\0') + " EMF" + QByteArray(20, '\x05');
    const QByteArray alone = "{\\rtf1 {\\pict\\emfblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720 " + hex(emf)
                             + "}{\\pict\\wmetafile8\\picw5080\\pich2540 " + hex(wmf) + "}}";
    QTextDocument m;
    ASSERT_TRUE(Rtf::read(alone, m).ok);
    const QList<QTextImageFormat> p = pictures(m);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].property(Rtf::PictureBytes).toByteArray(), emf);
    EXPECT_EQ(p[0].intProperty(Rtf::PictureKind), int(Rtf::PictureType::Emf));
    // \picwgoal1440 / 15 = 96 pixels and \pichgoal720 / 15 = 48.
    EXPECT_DOUBLE_EQ(p[0].width(), 96);
    EXPECT_DOUBLE_EQ(p[0].height(), 48);
    const QImage box = m.resource(QTextDocument::ImageResource, QUrl(p[0].name())).value<QImage>();
    ASSERT_EQ(box.size(), QSize(96, 48));
    // The corner lies on the frame and the centre (48, 24) inside it, so they must differ.
    EXPECT_NE(box.pixel(0, 0), box.pixel(48, 24));   // a frame, clear inside
    EXPECT_EQ(p[1].intProperty(Rtf::PictureKind), int(Rtf::PictureType::Wmf));
    // \picw5080 hundredths of a millimetre is 50.8 mm, two inches, 192 pixels at 96 per inch.
    EXPECT_DOUBLE_EQ(p[1].width(), 192);   // no goal: \picw, hundredths of a millimetre

    const QByteArray written = Rtf::write(m);
    // Metafiles are written back with the same size words they were read with, since they are
    // never converted.
    EXPECT_TRUE(written.contains("\\emfblip\\picw2540\\pich1270\\picwgoal1440\\pichgoal720"));
    EXPECT_TRUE(written.contains("\\wmetafile8\\picw5080\\pich2540"));
    EXPECT_TRUE(written.contains(hex(emf).left(64)));
    expectRoundTrip(alone, "metafiles alone");
}

TEST(RtfPictureTest, PictureFromAnImageIsPngAndSurvivesAPasteIntoAnotherDocument)
{
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    QTextDocument source;
    QTextCursor c(&source);
    c.insertText("avant ");
    // pictureFromImage is expected to give PNG, as the written \pngblip below checks.
    Rtf::insertPicture(c, Rtf::pictureFromImage(image));

    // A fragment carries the picture's bytes; the other document is given what it shows.
    QTextDocument target;
    QTextCursor(&target).insertFragment(QTextDocumentFragment(&source));
    // After insertFragment the formats arrive but the target has no image resources.
    // restorePictureResources rebuilds them from PictureBytes, and the size check proves the
    // picture shows.
    Rtf::restorePictureResources(target);
    const QList<QTextImageFormat> p = pictures(target);
    ASSERT_EQ(p.size(), 1);
    const QVariant shown = target.resource(QTextDocument::ImageResource, QUrl(p[0].name()));
    EXPECT_EQ(QImage::fromData(shown.toByteArray()).size(), QSize(12, 6));
    const QByteArray written = Rtf::write(target);
    // 12 × 6 pixels gives goals of 12 × 15 = 180 and 6 × 15 = 90 twips.
    EXPECT_TRUE(written.contains("\\pngblip\\picw12\\pich6\\picwgoal180\\pichgoal90"));

    // A picture shown from a QImage resource alone (inserted as HTML would) is written as PNG.
    QTextDocument html;
    // The resource is a QImage with no PictureBytes on the format, so the writer must encode the
    // image itself. Reading back the pixel colour shows it did.
    html.addResource(QTextDocument::ImageResource, QUrl("blason.png"), image);
    QTextImageFormat f;
    f.setName("blason.png");
    QTextCursor(&html).insertImage(f);
    QTextDocument back;
    ASSERT_TRUE(Rtf::read(Rtf::write(html), back).ok);
    ASSERT_EQ(pictures(back).size(), 1);
    EXPECT_EQ(QImage::fromData(pictures(back)[0].property(Rtf::PictureBytes).toByteArray()).pixel(0, 0), qRgb(1, 2, 3));
}

// Tables -------------------------------------------------------------------------------------

TEST(RtfTableTest, RowsCellsWidthsAndMergesBecomeATable)
{
    // Word's ways: a wider \cellx for cells merged across, \clvmgf/\clvmrg down; the older
    // \clmgf/\clmrg across too. Cell text keeps its formatting; borders and shading.
    const QByteArray rtf = R"({\rtf1{\colortbl;\red255\green255\blue0;\red0\green0\blue255;}
avant\par
\trowd\trgaph108\clbrdrt\brdrs\brdrw30\brdrcf2\clcbpat1\cellx4000\cellx6000\row
\pard\intbl {\b Titre}\cell 3\cell\row
\trowd\clvmgf\cellx2000\cellx4000\cellx6000
\pard\intbl un\par deux\cell b\cell c\cell\row
\trowd\clvmrg\cellx2000\clmgf\cellx4000\clmrg\cellx6000
\pard\intbl\cell fusion\cell\cell\row
\pard apres\par})";
    // In this RTF the first row's 4000-wide cell and the second row's vertical start, together
    // with the third row's \clmgf/\clmrg pair, each make a span. The three edges 2000, 4000 and
    // 6000 give a three-column grid.
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    const QList<const QTextTable *> t = tables(d);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(shape(t[0]).toStdString(),
              "Titre 1x2 | ^ | 3 1x1\n"
              "un/deux 2x1 | b 1x1 | c 1x1\n"
              "^ | fusion 1x2 | ^");
    EXPECT_EQ(d.begin().text(), "avant");
    EXPECT_EQ(d.lastBlock().text(), "apres");
    EXPECT_EQ(formatOf(d, "Titre").fontWeight(), QFont::Bold);
    const QList<QTextLength> widths = t[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    // Each column is 2000 twips wide, which is 2000 / 15 ≈ 133.3 pixels.
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 2000 / 15.0);
    EXPECT_DOUBLE_EQ(widths[2].rawValue(), 2000 / 15.0);
    const QTextTableCellFormat title = t[0]->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_EQ(title.background().color(), QColor(255, 255, 0));
    // \brdrw30 twips is 30 / 15 = 2 pixels of border.
    EXPECT_DOUBLE_EQ(title.topBorder(), 2);
    EXPECT_EQ(title.topBorderBrush().color(), QColor(0, 0, 255));

    // Written back, the table keeps its shape, widths, borders and shading.
    const QByteArray written = Rtf::write(d);
    EXPECT_TRUE(written.contains("\\clvmgf")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\clcbpat"));
    QTextDocument again;
    ASSERT_TRUE(Rtf::read(written, again).ok);
    ASSERT_EQ(tables(again).size(), 1);
    EXPECT_EQ(shape(tables(again)[0]).toStdString(), shape(t[0]).toStdString());
    EXPECT_EQ(tables(again)[0]->format().columnWidthConstraints(), widths);
    EXPECT_EQ(RtfTest::describe(again).toStdString(), RtfTest::describe(d).toStdString());
}

TEST(RtfTableTest, RowsOfDifferentEdgesShareOneGrid)
{
    // The second row's edge at 3000 splits the first row's second cell.
    QTextDocument d;
    // Edges from every row are merged: 1000, 2000, 3000 and 6000 give four columns. "a" (0–2000)
    // covers two of them, "b" (2000–6000) two, and "g" (1000–6000) three.
    ASSERT_TRUE(Rtf::read(R"({\rtf1\trowd\cellx2000\cellx6000\pard\intbl a\cell b\cell\row
\trowd\cellx2000\cellx3000\cellx6000\pard\intbl c\cell d\cell e\cell\row
\trowd\cellx1000\cellx6000\pard\intbl f\cell g\cell\row})", d).ok);
    ASSERT_EQ(tables(d).size(), 1);
    EXPECT_EQ(shape(tables(d)[0]).toStdString(),
              "a 1x2 | ^ | b 1x2 | ^\n"
              "c 1x2 | ^ | d 1x1 | e 1x1\n"
              "f 1x1 | g 1x3 | ^ | ^");
    // The input here is already written by us, so this checks the writer's own output is stable
    // through a second save.
    expectRoundTrip(Rtf::write(d), "grid");
}

TEST(RtfTableTest, TablesBeginAndEndCleanly)
{
    // Each expected text is what RtfTest::text gives for the document, so a table shows as
    // paragraphs, with its edges leading to a line end before and after.
    const std::pair<const char *, const char *> cases[] = {
        // first thing in the file, last thing in the file
        {R"({\rtf1\trowd\cellx1000\pard\intbl a\cell\row})", "\na\n"},
        // two tables apart, a paragraph between
        {R"({\rtf1 x\par\trowd\cellx1000\pard\intbl a\cell\row\pard y\par\trowd\cellx1000\pard\intbl b\cell\row\pard z})",
         "x\na\ny\nb\nz"},
        // an empty last paragraph begun in a cell is the cell's; one left by \par is not
        {R"({\rtf1\trowd\cellx1000\cellx2000\pard\intbl a\par\pard\intbl\cell\pard\intbl b\par\cell\row})", "\na\n\nb\n"},
        // a file cut short in a row
        {R"({\rtf1\trowd\cellx1000\pard\intbl a\cell\row\trowd\cellx1000\pard\intbl b\par)", "\na\nb\n"},
        // a cell with no row around it, a nested table's cells: text with a tab
        {R"({\rtf1 a\cell b})", "a\tb"},
        {R"({\rtf1\trowd\cellx3000\pard\intbl x\par\itap2 n\nestcell m\nestcell\nestrow\itap1 \cell\row})", "\nx\nn\tm\n"},
    };
    // Every case must also be stable through a save, not just read as shown.
    for (const auto &[rtf, expected] : cases) {
        QTextDocument d;
        ASSERT_TRUE(Rtf::read(rtf, d).ok) << rtf;
        EXPECT_EQ(RtfTest::text(d).toStdString(), std::string(expected)) << rtf;
        expectRoundTrip(rtf, rtf);
    }
}

// Lists --------------------------------------------------------------------------------------

TEST(RtfListTest, ListTablesAndOldNumberingBecomeListsWithLevels)
{
    // Two lists come from the list table: \ls1 for bullets with two levels, \ls2 for decimal,
    // alpha and roman levels. Then three paragraphs use the older \pn numbering, and a last one
    // has \listtext with no list.
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Times;}{\f1\fcharset2 Symbol;}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}\li720}{\listlevel\levelnfc23{\leveltext\'01o;}\li1440}\listid7}
{\list{\listlevel\levelnfc0{\leveltext\'02\'00.;}{\levelnumbers\'01;}}{\listlevel\levelnfc4{\leveltext\'02\'01);}}{\listlevel\levelnfc2}\listid8}}
{\*\listoverridetable{\listoverride\listid7\listoverridecount0\ls1}{\listoverride\listid8\listoverridecount0\ls2}}
\pard\ls1\li720\fi-360{\listtext\f1 \'b7\tab}un\par
{\listtext o\tab}\pard\ls1\ilvl1 deux\par
\pard\ls1 trois\par
\pard\ls2{\listtext 1.\tab}quatre\par
\pard\ls2\ilvl1{\listtext a)\tab}cinq\par
\pard\ls2\ilvl2 six\par
\pard{\pntext\f1 \'b7\tab}{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}sept\par
\pard{\pntext 1.\tab}{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}huit\par
\pard{\pntext III.\tab}{\*\pn\pnlvl2\pnucrm}neuf\par
\pard{\listtext 9.\tab}dix\par})";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    // The numbers written for older readers are not shown twice; where no list is, they stay.
    EXPECT_EQ(RtfTest::text(d).toStdString(), "un\ndeux\ntrois\nquatre\ncinq\nsix\nsept\nhuit\nneuf\n9.\tdix");
    // Each row gives a paragraph's text, the list style, the list indent (level + 1) and its item
    // number counted from 0. "trois" is 1 because "un" came before it in the same list and level.
    const std::tuple<const char *, QTextListFormat::Style, int, int> items[] = {
        {"un", QTextListFormat::ListDisc, 1, 0},
        {"deux", QTextListFormat::ListCircle, 2, 0},
        {"trois", QTextListFormat::ListDisc, 1, 1},
        {"quatre", QTextListFormat::ListDecimal, 1, 0},
        {"cinq", QTextListFormat::ListLowerAlpha, 2, 0},
        {"six", QTextListFormat::ListLowerRoman, 3, 0},
        {"sept", QTextListFormat::ListDisc, 1, 0},
        {"huit", QTextListFormat::ListDecimal, 1, 0},
        {"neuf", QTextListFormat::ListUpperRoman, 2, 0},
    };
    for (const auto &[text, style, indent, number] : items) {
        const QTextBlock b = d.find(text).block();
        ASSERT_NE(b.textList(), nullptr) << text;
        EXPECT_EQ(b.textList()->format().style(), style) << text;
        EXPECT_EQ(b.textList()->format().indent(), indent) << text;
        EXPECT_EQ(b.textList()->itemNumber(b), number) << text;
        EXPECT_EQ(b.blockFormat().leftMargin(), 0) << text;   // the list indents, not the paragraph
    }
    // \listtext with no list around it is kept as text, which is why "9.\t" stays in the text
    // above.
    EXPECT_EQ(d.find("dix").block().textList(), nullptr);
    expectRoundTrip(rtf, "lists");
}

TEST(RtfListTest, WrittenListsShowTheirNumbersToReadersThatDoNotKnowLists)
{
    QTextDocument d;
    QTextCursor c(&d);
    QTextCharFormat run;
    run.setFontFamilies({QStringLiteral("Liberation Serif")});
    run.setFontPointSize(11);
    c.setCharFormat(run);
    c.insertText("titre");
    QTextListFormat decimal;
    decimal.setStyle(QTextListFormat::ListUpperRoman);
    c.insertBlock();
    c.insertText("un");
    c.createList(decimal);
    c.insertBlock();
    c.insertText("deux");
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(2);
    c.insertBlock();
    c.insertText("sous");
    c.createList(bullets);
    // The document holds a roman list and a level-2 bullet list, each after a plain paragraph.
    const QByteArray written = Rtf::write(d);
    EXPECT_TRUE(written.contains("{\\*\\listtable"));
    // A reader that skips the list table sees the \listtext numbers.
    QByteArray simple = written;
    // Cuts from the list table up to the first \pard, which also drops the list override table, so
    // only the \listtext runs are left to show numbers.
    const qsizetype from = simple.indexOf("{\\*\\listtable");
    const qsizetype to = simple.indexOf("\\pard");
    simple.remove(from, to - from);
    QTextDocument plain;
    ASSERT_TRUE(Rtf::read(simple, plain).ok);
    EXPECT_EQ(RtfTest::text(plain).toStdString(), "titre\nI.\tun\nII.\tdeux\n\u2022\tsous");
    // Ours reads the lists back.
    QTextDocument again;
    ASSERT_TRUE(Rtf::read(written, again).ok);
    EXPECT_EQ(RtfTest::describe(again).toStdString(), RtfTest::describe(d).toStdString());
}

// Characters and paragraphs -----------------------------------------------------------------

TEST(RtfFormatTest, CharacterPropertiesReadAndWriteBack)
{
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Times;}{\f1 MS Mincho;}}
H{\sub 2}O 10{\super e} x{\up6 2}{\dn4 i}{\super a\nosupersub b} secret{\v  cache}{\v0  vu}.
\fs20{\dbch\af1\afs28 \u26085?}{\loch\af1\afs28 z}\par})";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    // Looks up the format of the first run holding the given text.
    const auto vertical = [&](const char *what) { return formatOf(d, what).verticalAlignment(); };
    EXPECT_EQ(vertical("2"), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatOf(d, "O").verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_EQ(vertical("e"), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(vertical("i"), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(vertical("a"), QTextCharFormat::AlignSuperScript);
    // \nosupersub inside the superscript group returns "b" to normal.
    EXPECT_EQ(vertical("b"), QTextCharFormat::AlignNormal);
    // Hidden text is not shown but kept; visible text around it as it was.
    const QString text = d.toPlainText();
    EXPECT_FALSE(text.contains("cache"));
    // The hidden run stands in the text as one object character, so "secret" and " vu" keep their
    // places around it.
    EXPECT_TRUE(text.contains(QString::fromUtf8("secret\uFFFC vu.")));
    // A double-byte run takes the associated font and size.
    const QTextCharFormat cjk = formatOf(d, QString::fromUtf8("日"));
    EXPECT_EQ(RtfTest::family(cjk), "MS Mincho");
    // \afs28 is in half points: 28 / 2 = 14 pt. The "z" run is in \loch, so it keeps \fs20, 10 pt.
    EXPECT_EQ(cjk.fontPointSize(), 14);
    EXPECT_EQ(formatOf(d, "z").fontPointSize(), 10);

    const QByteArray written = Rtf::write(d);
    // The hidden run is written back as hidden text with its original leading space.
    EXPECT_TRUE(written.contains("\\v  cache}")) << written.toStdString();
    EXPECT_TRUE(written.contains("\\sub 2}"));
    EXPECT_TRUE(written.contains("\\super e}"));
    expectRoundTrip(rtf, "characters");
}

TEST(RtfFormatTest, ParagraphPropertiesReadAndWriteBack)
{
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Times;}{\f1 Arial;}}
\pard\sl360\slmult1\keepn\keep un\par
\pard\sl-300\slmult0 deux\page trois\par
\pard\pagebb\sl400\tx1134\tqr\tx9000\tqc\tx5000 quatre\tab x\par
\pard\f1\fs48\par
\pard\f0\fs24 fin\par})";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    EXPECT_EQ(RtfTest::text(d).toStdString(), "un\ndeux\ntrois\nquatre\tx\n\nfin");
    const QTextBlockFormat one = RtfTest::blockOf(d, "un");
    EXPECT_EQ(one.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    // \sl360 with \slmult1 is 360 / 240 single lines, 150 %.
    EXPECT_EQ(one.lineHeight(), 150);
    EXPECT_TRUE(one.boolProperty(Rtf::KeepWithNext));
    EXPECT_TRUE(one.nonBreakableLines());
    EXPECT_EQ(RtfTest::blockOf(d, "deux").lineHeightType(), QTextBlockFormat::FixedHeight);
    // A negative \sl is exact: 300 twips / 15 = 15 pixels, fixed.
    EXPECT_EQ(RtfTest::blockOf(d, "deux").lineHeight(), 15);
    // \page inside "deux" ends it and starts "trois" on a new page, so the break belongs to
    // "trois", not "deux".
    EXPECT_FALSE(RtfTest::blockOf(d, "deux").pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_TRUE(RtfTest::blockOf(d, "trois").pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    const QTextBlockFormat four = RtfTest::blockOf(d, "quatre");
    EXPECT_TRUE(four.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    // A positive \sl without \slmult is a minimum, not a proportion.
    EXPECT_EQ(four.lineHeightType(), QTextBlockFormat::MinimumHeight);
    const QList<QTextOption::Tab> tabs = four.tabPositions();
    ASSERT_EQ(tabs.size(), 3);
    // 1134 twips / 20 = 56.7 points. \tqr and \tqc apply to the \tx that follows each.
    EXPECT_EQ(tabs[0].position, 56.7);
    EXPECT_EQ(tabs[0].type, QTextOption::LeftTab);
    EXPECT_EQ(tabs[1].type, QTextOption::RightTab);
    EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
    // The empty paragraph is as high as its font: 24 pt Arial, after a save too.
    const QTextBlock empty = d.findBlockByNumber(4);
    EXPECT_EQ(empty.text(), "");
    EXPECT_EQ(RtfTest::family(empty.charFormat()), "Arial");
    // \fs48 half points is 24 pt, kept on the empty block's character format so it keeps its
    // height.
    EXPECT_EQ(empty.charFormat().fontPointSize(), 24);
    QTextDocument again;
    ASSERT_TRUE(Rtf::read(Rtf::write(d), again).ok);
    EXPECT_EQ(again.findBlockByNumber(4).charFormat().fontPointSize(), 24);
    EXPECT_EQ(RtfTest::describe(again).toStdString(), RtfTest::describe(d).toStdString());
}

TEST(RtfFormatTest, FontNamesHoldingSemicolonsComeBack)
{
    QTextDocument d;
    QTextCharFormat f;
    // Semicolons end names in the RTF font table, so these names test that the writer keeps them
    // whole. Only the first family is checked.
    f.setFontFamilies({QStringLiteral("heading 2;"), QStringLiteral("x")});
    f.setFontPointSize(11);
    QTextCursor(&d).insertText("titre", f);
    f.setFontFamilies({QStringLiteral("a;b;c")});
    QTextCursor(&d).insertText("autre", f);
    QTextDocument again;
    ASSERT_TRUE(Rtf::read(Rtf::write(d), again).ok);
    EXPECT_EQ(RtfTest::family(formatOf(again, "titre")), "heading 2;");
    EXPECT_EQ(RtfTest::family(formatOf(again, "autre")), "a;b;c");
}

// Links, text boxes, what is dropped ----------------------------------------------------------

TEST(RtfLinkTest, HyperlinkFieldsKeepTheirTargetAndAreWrittenBackAsFields)
{
    const QByteArray rtf = R"({\rtf1 voir {\field{\*\fldinst {HYPERLINK "https://example.org/a?b=1" }}{\fldrslt {\ul\cf1 le site}}} ou {\field{\*\fldinst HYPERLINK \\l "chapitre2"}{\fldrslt plus bas}} et {\field{\*\fldinst HYPERLINK "file:///C:/Windows/system32/calc.exe"}{\fldrslt ceci}}.})";
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(rtf, d).ok);
    // Only each field's shown result reaches the text; the instructions become the anchor target.
    EXPECT_EQ(d.toPlainText().toStdString(), "voir le site ou plus bas et ceci.");
    const QTextCharFormat site = formatOf(d, "le site");
    EXPECT_TRUE(site.isAnchor());
    EXPECT_EQ(site.anchorHref(), "https://example.org/a?b=1");
    EXPECT_TRUE(site.fontUnderline());
    // The \l switch makes an in-document target, written with a leading '#'.
    EXPECT_EQ(formatOf(d, "plus bas").anchorHref(), "#chapitre2");
    // A file link is kept as the target even though isOpenableLink refuses it below.
    EXPECT_EQ(formatOf(d, "ceci").anchorHref(), "file:///C:/Windows/system32/calc.exe");
    EXPECT_FALSE(formatOf(d, " ou").isAnchor());
    const QByteArray written = Rtf::write(d);
    EXPECT_TRUE(written.contains("{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a?b=1\"}{\\fldrslt "));
    expectRoundTrip(rtf, "links");

    // A tab or a line end typed inside an address is dropped, as browsers do: written back as
    // \tab it would otherwise come back as nothing, and the link would change on every save.
    const QByteArray spaced = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.o\t/9\r\n#a\"}{\\fldrslt lien}}}";
    QTextDocument s;
    ASSERT_TRUE(Rtf::read(spaced, s).ok);
    EXPECT_EQ(formatOf(s, "lien").anchorHref(), "https://example.o/9#a");
    expectRoundTrip(spaced, "a link with a tab in its address");
}

TEST(RtfLinkTest, OnlyWebAndMailLinksOpen)
{
    // http, https and mailto open, in any case and with surrounding spaces. Other schemes, bare
    // paths, anchors and the empty string do not.
    const std::pair<const char *, bool> cases[] = {
        {"https://example.org", true}, {"http://example.org/x", true}, {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:mj@example.org", true}, {"  https://example.org  ", true},
        {"file:///etc/passwd", false}, {"C:\\Windows\\system32\\calc.exe", false}, {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false}, {"ftp://example.org", false}, {"smb://serveur/partage", false},
        {"#chapitre2", false}, {"", false}, {"calc.exe", false},
    };
    for (const auto &[href, open] : cases)
        EXPECT_EQ(Rtf::isOpenableLink(QString::fromUtf8(href)), open) << href;
}

TEST(RtfShapeTest, TextOfTextBoxesAndShapesIsReadAsParagraphs)
{
    // In the \shp groups, text in \shptxt is read, and the \shprslt copy is skipped so it is not
    // shown twice. The older \do box's \dptxbxtext text is read too.
    const QByteArray rtf = R"({\rtf1 avant {\shp{\*\shpinst\shpleft0{\sp{\sn shapeType}{\sv 202}}{\shptxt \pard Dans la boite\par second\par}}{\shprslt{\*\do\dobxcolumn{\dptxbx{\pard ancienne copie\par}}}}}apres\par
{\*\do\dobxpage\dptxbx{\dptxbxtext\pard Vieille boite\par}}fin\par
{\shp{\*\shpinst{\sp{\sn pib}{\sv {\pict\pngblip 89504e470d0a1a0a}}}{\sp{\sn fillBlip}{\sv {\pict\pngblip 89504e470d0a1a0a}}}}{\shprslt {\pict\wmetafile8 0100}}}\par})";
    QTextDocument d;
    const Rtf::ReadOutcome outcome = Rtf::read(rtf, d);
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(RtfTest::text(d).toStdString(), "avant \nDans la boite\nsecond\napres\nVieille boite\nfin\n\uFFFC");
    // The two shapes counted are the text box and the old drawing box. The third \shp group holds
    // only pictures.
    EXPECT_EQ(outcome.lost, QStringList{QString::fromUtf8("2 zones de texte ou formes (leur texte est devenu du texte ordinaire)")});
    // Only the shape's "pib" picture is kept. The fill picture and the \shprslt metafile give
    // none.
    EXPECT_EQ(pictures(d).size(), 1);   // the shape's picture, not its fill nor its fallback
}

TEST(RtfLostTest, WhatAScenarioCannotHoldIsCountedByKind)
{
    const QByteArray rtf = R"({\rtf1{\header h}{\headerf h}{\footer f}texte{\footnote note}{\*\annotation c}
{\object\objemb{\*\objdata 0102}{\result rien}}{\object{\*\objdata 01}{\result{\pict\pngblip 89504e470d0a1a0a}}}
{\field{\*\fldinst PAGE}{\fldrslt 3}}{\field{\*\fldinst HYPERLINK "https://x.org"}{\fldrslt lien}}{\pict\macpict 0102}})";
    QTextDocument d;
    const Rtf::ReadOutcome outcome = Rtf::read(rtf, d);
    ASSERT_TRUE(outcome.ok);
    // Two headers, from \header and \headerf. Items are counted by kind, each kind given once with
    // its count.
    EXPECT_EQ(outcome.lost.join(QLatin1Char('|')).toStdString(),
              "2 en-têtes|1 pied de page|1 note de bas de page ou de fin|1 commentaire|"
              "1 objet incorporé sans image|1 image d'un format que le scénario ne lit pas|"
              "1 champ autre qu'un lien (seul son texte affiché est gardé)");
    // Header, footer, footnote and comment texts are dropped. An embedded object keeps its
    // \result: "rien", or its picture as U+FFFC. The PAGE field keeps "3", and the \macpict
    // picture leaves nothing.
    EXPECT_EQ(d.toPlainText().toStdString(), "texterien\uFFFC3lien");
    QTextDocument plain;
    // With nothing lost the list is empty, not a list of zero counts.
    EXPECT_TRUE(Rtf::read("{\\rtf1 rien}", plain).lost.isEmpty());
}

// Files of other programs --------------------------------------------------------------------

TEST(RtfFixtureTest, FilesOfOtherProgramsShowWhatTheyHold)
{
    QTextDocument d;
    ASSERT_TRUE(Rtf::read(fixture("lo-features.rtf"), d).ok);
    // Pictures: the PNG and the JPEG (each with its metafile twin), at the size given.
    const QList<QTextImageFormat> p = pictures(d);
    ASSERT_EQ(p.size(), 2);
    const QImage blason = QImage::fromData(p[0].property(Rtf::PictureBytes).toByteArray());
    EXPECT_EQ(blason.size(), QSize(48, 32));
    EXPECT_EQ(p[0].intProperty(Rtf::PictureKind), int(Rtf::PictureType::Png));
    // The PNG is 48 pixels wide but shown at 96, its size given in the file.
    EXPECT_DOUBLE_EQ(p[0].width(), 96);
    EXPECT_EQ(p[1].intProperty(Rtf::PictureKind), int(Rtf::PictureType::Jpeg));
    EXPECT_EQ(QImage::fromData(p[1].property(Rtf::PictureBytes).toByteArray()).size(), QSize(40, 30));
    // A table with a cell across two columns and one down two rows.
    ASSERT_EQ(tables(d).size(), 1);
    // The same shape notation as above: a two-column title cell, and "fort" covering two rows.
    EXPECT_EQ(shape(tables(d)[0]).toStdString(),
              "Caractéristiques 1x2 | ^ | Note 1x1\nTAI 1x1 | 15 1x1 | fort 2x1\nDEX 1x1 | 10 1x1 | ^");
    // Nested lists.
    const QTextBlock gauvain = d.find("Gauvain").block();
    ASSERT_NE(gauvain.textList(), nullptr);
    EXPECT_EQ(gauvain.textList()->format().indent(), 2);
    EXPECT_EQ(d.find("Chevaliers").block().textList()->format().indent(), 1);
    const QTextBlock gue = d.find(QString::fromUtf8("le gué")).block();
    ASSERT_NE(gue.textList(), nullptr);
    EXPECT_EQ(gue.textList()->format().style(), QTextListFormat::ListLowerAlpha);
    // itemNumber counts from 0, so "Retour" is the third item of its list.
    EXPECT_EQ(d.find("Retour").block().textList()->itemNumber(d.find("Retour").block()), 2);
    // Characters, links, page break, line spacing.
    EXPECT_EQ(formatOf(d, "2").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatOf(d, "la carte du Graal").anchorHref(), "https://example.org/graal");
    EXPECT_TRUE(RtfTest::blockOf(d, QString::fromUtf8("Deuxième page")).pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(RtfTest::blockOf(d, "Interligne double").lineHeight(), 200);

    QTextDocument paragraphs;
    ASSERT_TRUE(Rtf::read(fixture("lo-paragraphs.rtf"), paragraphs).ok);
    // This phrase is checked absent from the shown text.
    EXPECT_FALSE(paragraphs.toPlainText().contains(QString::fromUtf8("que seul le meneur")));
    EXPECT_FALSE(paragraphs.find(QString::fromUtf8("αβγπ")).isNull());
    EXPECT_EQ(RtfTest::blockOf(paragraphs, "Nom").tabPositions().size(), 2);
    EXPECT_TRUE(RtfTest::blockOf(paragraphs, "Nom").boolProperty(Rtf::KeepWithNext));
    // The fourth block, counted from 0 as 3, keeps its 20 pt size.
    EXPECT_EQ(paragraphs.findBlockByNumber(3).charFormat().fontPointSize(), 20);

    QTextDocument docx;
    ASSERT_TRUE(Rtf::read(fixture("lo-docx-features.rtf"), docx).ok);
    EXPECT_EQ(pictures(docx).size(), 2);
    EXPECT_EQ(tables(docx).size(), 1);
    EXPECT_NE(docx.find("Perceval").block().textList(), nullptr);
}

TEST(RtfFixtureTest, HandWrittenWordFilesShowNoControlWordLetters)
{
    // Each file's whole text, paragraphs joined by line ends. A control word misread as text would
    // put its letters into the result.
    const std::pair<const char *, const char *> cases[] = {
        {"word-mathpr.rtf", "La quête commence.\nTAI\n15\nกมศาร"},
        {"word-upr.rtf", "Le chevalier 日 arrive.\nNouveau €"},
        {"word-cpg65001.rtf", "été €\n日本\nété"},
        {"word-mac-japanese.rtf", "Le château de Noël\n日本語\nМир\nαβγ•"},
    };
    for (const auto &[name, expected] : cases) {
        QTextDocument d;
        ASSERT_TRUE(Rtf::read(fixture(QString::fromLatin1(name)), d).ok) << name;
        EXPECT_EQ(RtfTest::text(d).toStdString(), std::string(expected)) << name;
    }
    QTextDocument upr;
    ASSERT_TRUE(Rtf::read(fixture("word-upr.rtf"), upr).ok);
    // The run "arrive" must take its font from the font table.
    EXPECT_EQ(RtfTest::family(formatOf(upr, "arrive")), "Times New Roman");
}

// Every fixture, from other programs and by hand, reads back the same after a save.
TEST(RtfFixtureTest, EveryFixtureReadsBackTheSameAfterASave)
{
    // The fixtures folder and its fuzz subfolder must each hold at least one .rtf file, so a wrong
    // path fails instead of passing with nothing read.
    for (const QString &dir : {QStringLiteral(TORVALE_FIXTURES_DIR "/rtf"), QStringLiteral(TORVALE_FIXTURES_DIR "/rtf/fuzz")}) {
        const QStringList names = QDir(dir).entryList({QStringLiteral("*.rtf")}, QDir::Files);
        ASSERT_FALSE(names.isEmpty()) << dir.toStdString();
        for (const QString &name : names) {
            QFile f(QDir(dir).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            expectRoundTrip(f.readAll(), name.toStdString());
        }
    }
}

// A file cut anywhere (a table's row, a picture's data, a list's definition half read) still
// reads, and what it gives comes back the same after a save.
TEST(RtfFixtureTest, EveryTruncationOfAFileWithTablesListsAndPicturesReadsBackTheSame)
{
    const QByteArray whole = fixture("pandoc-features.rtf");
    ASSERT_GT(whole.size(), 4000);
    // Every prefix from five bytes up to the whole file is read, so the cut falls inside every
    // group and every piece of data once. The run time grows with the square of the file's size.
    for (qsizetype n = 5; n <= whole.size(); ++n) {
        QTextDocument first, second;
        ASSERT_TRUE(Rtf::read(whole.left(n), first).ok) << n;
        ASSERT_TRUE(Rtf::read(Rtf::write(first), second).ok) << n;
        // ASSERT, not EXPECT: the first failing length stops the test, instead of reporting the
        // same fault at every following cut.
        ASSERT_EQ(RtfTest::describe(second).toStdString(), RtfTest::describe(first).toStdString()) << n;
    }
}
