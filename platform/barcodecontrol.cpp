#include "platform/barcodecontrol.h"
#include "platform/olecolor.h"
#include "platform/paintclip.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QVector>

#include <zint.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Colours

QFont BarcodeSettings::defaultMessageFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    return font;
}

// ---------------------------------------------------------------------------------------------
// Encoding

namespace {

// How a symbology takes its size from the settings.
enum class Form {
    Linear, // bars: the narrow width is the module, barHeight the bar height, readable text below
    Fixed,  // a symbol of its own proportions (matrix, stacked, postal): the narrow width is the module
    None    // no encoder
};

struct Mapping {
    int zint;
    Form form;
};

// The control's symbologies 0 to 29 and the zint symbology that draws each.
// HIBC on GS1-128 (16) and HIBC on Interleaved 2 of 5 (17) have no standard form: HIBC data
// carry letters and a "+" flag, which Interleaved 2 of 5 cannot hold, and GS1-128 admits only
// data under GS1 application identifiers.
const Mapping kMappings[30] = {
    {BARCODE_CODE11, Form::Linear},      // 0 Code 11
    {BARCODE_CODABAR, Form::Linear},     // 1 Codabar
    {BARCODE_MSI_PLESSEY, Form::Linear}, // 2 MSI
    {BARCODE_CODE39, Form::Linear},      // 3 Code 39
    {BARCODE_EXCODE39, Form::Linear},    // 4 Code 39 full ASCII
    {BARCODE_CODE93, Form::Linear},      // 5 Code 93
    {BARCODE_CODE128, Form::Linear},     // 6 Code 128
    {BARCODE_GS1_128, Form::Linear},     // 7 GS1-128
    {BARCODE_UPCA, Form::Linear},        // 8 UPC-A
    {BARCODE_UPCE, Form::Linear},        // 9 UPC-E
    {BARCODE_EANX, Form::Linear},        // 10 EAN-13
    {BARCODE_EANX, Form::Linear},        // 11 EAN-8
    {BARCODE_EANX, Form::Linear},        // 12 JAN-13
    {BARCODE_EANX, Form::Linear},        // 13 JAN-8
    {BARCODE_HIBC_39, Form::Linear},     // 14 HIBC LIC on Code 39
    {BARCODE_HIBC_128, Form::Linear},    // 15 HIBC LIC on Code 128
    {0, Form::None},                     // 16 HIBC on GS1-128
    {0, Form::None},                     // 17 HIBC on Interleaved 2 of 5
    {BARCODE_C25INTER, Form::Linear},    // 18 Interleaved 2 of 5
    {BARCODE_POSTNET, Form::Fixed},      // 19 POSTNET
    {BARCODE_EAN14, Form::Linear},       // 20 SCC-14 on GS1-128
    {BARCODE_ITF14, Form::Linear},       // 21 SCC-14 on Interleaved 2 of 5
    {BARCODE_PDF417, Form::Fixed},       // 22 PDF417
    {BARCODE_MAXICODE, Form::Fixed},     // 23 MaxiCode
    {BARCODE_DATAMATRIX, Form::Fixed},   // 24 Data Matrix
    {BARCODE_QRCODE, Form::Fixed},       // 25 QR Code
    {BARCODE_AZTEC, Form::Fixed},        // 26 Aztec
    {BARCODE_MICROPDF417, Form::Fixed},  // 27 MicroPDF417
    {BARCODE_CODEONE, Form::Fixed},      // 28 Code One
    {BARCODE_DOTCODE, Form::Fixed},      // 29 Dot Code
};

Form formOf(int symbology)
{
    return symbology >= 0 && symbology < 30 ? kMappings[symbology].form : Form::None;
}

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The GS1 mod-10 check digit of a run of digits (weights 3, 1, 3 … from the right).
QChar gs1CheckDigit(const QString &digits)
{
    int sum = 0;
    bool three = true;
    for (qsizetype i = digits.size() - 1; i >= 0; --i, three = !three)
        sum += (digits[i].unicode() - u'0') * (three ? 3 : 1);
    return QChar(u'0' + (10 - sum % 10) % 10);
}

// What one symbology makes of a message before zint sees it.
struct Prepared {
    BarcodeOutcome outcome = BarcodeOutcome::Symbol;
    int zint = 0;
    int inputMode = UNICODE_MODE;
    int option2 = 0;
    QByteArray data;
};

// EAN and UPC messages: the main digits, optionally "+" and a 2 or 5 digit add-on.
bool splitAddOn(const QString &message, QString &main, QString &addOn)
{
    const qsizetype plus = message.indexOf(u'+');
    main = plus < 0 ? message : message.left(plus);
    addOn = plus < 0 ? QString() : message.mid(plus + 1);
    if (!allDigits(main))
        return false;
    return plus < 0 || (allDigits(addOn) && (addOn.size() == 2 || addOn.size() == 5));
}

Prepared prepare(int symbology, const QString &message)
{
    Prepared p;
    const Form form = formOf(symbology);
    if (form == Form::None) {
        p.outcome = BarcodeOutcome::NotSupported;
        return p;
    }
    p.zint = kMappings[symbology].zint;
    QString text = message;
    auto refuse = [&p] {
        p.outcome = BarcodeOutcome::MessageIncorrect;
        return p;
    };
    auto withAddOn = [](const QString &main, const QString &addOn) {
        return addOn.isEmpty() ? main : main + u'+' + addOn;
    };

    switch (symbology) {
    case Bar11:
        // One check digit, and a second one (K) for messages longer than ten characters.
        p.option2 = text.size() > 10 ? 0 : 1; // zint: 0 two check digits, 1 one
        break;
    case CodaBar: {
        // Start and stop characters A to D; a message without them gets A at both ends.
        text = text.toUpper();
        auto isStartStop = [](QChar c) { return c >= u'A' && c <= u'D'; };
        if (text.isEmpty())
            return refuse();
        const bool first = isStartStop(text.front());
        const bool last = text.size() > 1 && isStartStop(text.back());
        if (!first && !last)
            text = u'A' + text + u'A';
        else if (first != last)
            return refuse();
        break;
    }
    case BarMSI:
        p.option2 = 1; // the usual modulo 10 check digit
        break;
    case Bar39:
        // Code 39 has no lower-case letters (zint would turn them into capitals silently and so
        // encode another message); full ASCII is symbology 4.
        for (QChar c : text) {
            const bool ok = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || QStringLiteral("-. $/+%").contains(c);
            if (!ok)
                return refuse();
        }
        break;
    case BarEAN128:
        p.inputMode = GS1_MODE | (text.contains(u'[') ? 0 : GS1PARENS_MODE);
        break;
    case BarUPCA: {
        QString main, addOn;
        if (!splitAddOn(text, main, addOn) || (main.size() != 11 && main.size() != 12))
            return refuse();
        p.zint = main.size() == 12 ? BARCODE_UPCA_CHK : BARCODE_UPCA;
        text = withAddOn(main, addOn);
        break;
    }
    case BarUPCE: {
        QString main, addOn;
        if (!splitAddOn(text, main, addOn) || main.size() < 6 || main.size() > 8)
            return refuse();
        p.zint = main.size() == 8 ? BARCODE_UPCE_CHK : BARCODE_UPCE;
        text = withAddOn(main, addOn);
        break;
    }
    case BarEAN13: case BarEAN8: case BarJAN13: case BarJAN8: {
        // The length decides between the check digit given (verified) and the one computed;
        // JAN is EAN with the Japanese prefix 45 or 49, which a JAN message must carry.
        const bool thirteen = symbology == BarEAN13 || symbology == BarJAN13;
        QString main, addOn;
        if (!splitAddOn(text, main, addOn))
            return refuse();
        const qsizetype plain = thirteen ? 12 : 7;
        if (main.size() != plain && main.size() != plain + 1)
            return refuse();
        if ((symbology == BarJAN13 || symbology == BarJAN8) && !main.startsWith(u"45") && !main.startsWith(u"49"))
            return refuse();
        p.zint = main.size() == plain ? BARCODE_EANX : BARCODE_EANX_CHK;
        text = withAddOn(main, addOn);
        break;
    }
    case BarSCC14E: case BarSCC14I: {
        // SCC-14: application identifier (01) and 14 digits, the last the check digit.
        if (symbology == BarSCC14E && text.startsWith(u"(01)"))
            text = text.mid(4);
        if (!allDigits(text) || (text.size() != 13 && text.size() != 14))
            return refuse();
        if (text.size() == 14) {
            if (gs1CheckDigit(text.left(13)) != text[13])
                return refuse();
            text.chop(1);
        }
        break;
    }
    case BarPostNet:
        // ZIP, ZIP+4 or delivery point: 5, 9 or 11 digits.
        if (!allDigits(text) || (text.size() != 5 && text.size() != 9 && text.size() != 11))
            return refuse();
        break;
    default:
        break;
    }
    if (text.isEmpty())
        return refuse();
    p.data = text.toUtf8();
    return p;
}

} // namespace

struct EncodedBarcode {
    BarcodeOutcome outcome = BarcodeOutcome::Symbol;
    bool linear = false;
    double width = 0, height = 0; // zint vector units, 2 to the module
    // Rectangles as strokes: each is a line along its longer side drawn with a flat-capped pen
    // as wide as its shorter side, grouped by that width. A PDF holds a line in a third of the
    // room of a filled rectangle, and takes one pen per group. The lines of all groups lie in
    // one array, group after group, in the order each width first came.
    struct Strokes {
        struct Group {
            double width;
            int first;
            int count;
        };
        std::vector<Group> groups;
        std::vector<QLineF> lines;

        struct Rect {
            double width;
            QLineF line;
            int group = 0;
        };
        // Groups the collected rectangles (kept in a buffer of the caller's, used again).
        void build(std::vector<Rect> &rects)
        {
            if (rects.empty())
                return;
            for (Rect &r : rects) {
                std::size_t g = 0;
                while (g < groups.size() && groups[g].width != r.width)
                    ++g;
                if (g == groups.size())
                    groups.push_back(Group{r.width, 0, 0});
                ++groups[g].count;
                r.group = int(g);
            }
            int first = 0;
            for (Group &g : groups) {
                g.first = first;
                first += g.count;
                g.count = 0;
            }
            lines.resize(rects.size());
            for (const Rect &r : rects) {
                Group &g = groups[std::size_t(r.group)];
                lines[std::size_t(g.first + g.count++)] = r.line;
            }
        }
        static Rect rect(double x, double y, double w, double h)
        {
            return w <= h ? Rect{w, QLineF(x + w / 2, y, x + w / 2, y + h), 0}
                          : Rect{h, QLineF(x, y + h / 2, x + w, y + h / 2), 0};
        }
    };
    Strokes darkStrokes, lightStrokes;
    QPainterPath darkPath;  // hexagons, dots and rings in the bar colour
    QPainterPath lightPath; // marks zint asks to draw in the background colour
    QString text;           // the readable text under a linear symbol
};

namespace {

void addHexagon(QPainterPath &path, const zint_vector_hexagon &h)
{
    // Vertex to vertex diameter; rotation 0 and 180 stand on a vertex (pointy top).
    const double r = h.diameter / 2.0;
    const double start = (h.rotation == 90 || h.rotation == 270) ? 0.0 : 30.0;
    QPolygonF poly;
    poly.reserve(7);
    for (int i = 0; i < 6; ++i) {
        const double a = (start + 60.0 * i) * M_PI / 180.0;
        poly << QPointF(h.x + r * std::cos(a), h.y + r * std::sin(a));
    }
    poly << poly.front();
    path.addPolygon(poly);
    path.closeSubpath();
}

std::atomic<quint64> g_encodeCount{0};

// zint makes a symbol of some 30 KB, cleared to zeros, for every encoding, and a sheet of ten
// thousand labels spent a third of its barcode time on that alone. Each thread keeps one
// symbol and uses it again: zint clears what an encoding wrote (ZBarcode_Clear), and the
// settings come back from an untouched symbol, field for field up to the first output field.
class SymbolWorkspace
{
public:
    SymbolWorkspace() : m_fresh(ZBarcode_Create()), m_work(ZBarcode_Create()) {}
    ~SymbolWorkspace()
    {
        ZBarcode_Delete(m_work);
        ZBarcode_Delete(m_fresh);
    }
    SymbolWorkspace(const SymbolWorkspace &) = delete;
    SymbolWorkspace &operator=(const SymbolWorkspace &) = delete;

    // A symbol with a fresh symbol's settings and no output (what the last encoding left is
    // freed now); null when zint had no memory.
    zint_symbol *take()
    {
        if (!m_fresh || !m_work)
            return nullptr;
        ZBarcode_Clear(m_work);
        std::memcpy(static_cast<void *>(m_work), m_fresh, offsetof(zint_symbol, text));
        m_work->fgcolor = m_work->fgcolour;
        m_work->bgcolor = m_work->bgcolour;
        return m_work;
    }

private:
    zint_symbol *m_fresh;
    zint_symbol *m_work;
};

SymbolWorkspace &symbolWorkspace()
{
    thread_local SymbolWorkspace workspace;
    return workspace;
}

std::shared_ptr<const EncodedBarcode> encode(int symbology, const QString &message, double heightModules)
{
    ++g_encodeCount;
    auto enc = std::make_shared<EncodedBarcode>();
    const Prepared prep = prepare(symbology, message);
    enc->outcome = prep.outcome;
    enc->linear = formOf(symbology) == Form::Linear;
    if (prep.outcome != BarcodeOutcome::Symbol)
        return enc;

    zint_symbol *symbol = symbolWorkspace().take();
    if (!symbol) {
        enc->outcome = BarcodeOutcome::NotSupported;
        return enc;
    }
    symbol->symbology = prep.zint;
    symbol->input_mode = prep.inputMode;
    symbol->option_2 = prep.option2;
    symbol->show_hrt = 0; // the readable text is ours, in the control's font
    symbol->output_options |= BARCODE_QUIET_ZONES;
    if (enc->linear)
        symbol->height = float(heightModules);
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(prep.data.constData()),
                                                     int(prep.data.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
        enc->outcome = BarcodeOutcome::MessageIncorrect;
        return enc;
    }
    const zint_vector *v = symbol->vector;
    enc->width = v->width;
    enc->height = v->height;
    thread_local std::vector<EncodedBarcode::Strokes::Rect> dark, light;
    dark.clear();
    light.clear();
    for (const zint_vector_rect *r = v->rectangles; r; r = r->next) {
        if (!(r->width > 0) || !(r->height > 0))
            continue;
        // -1 is the foreground; 8 (white) is the one colour that means "light".
        (r->colour == 8 ? light : dark).push_back(EncodedBarcode::Strokes::rect(r->x, r->y, r->width, r->height));
    }
    enc->darkStrokes.build(dark);
    enc->lightStrokes.build(light);
    for (const zint_vector_hexagon *h = v->hexagons; h; h = h->next)
        addHexagon(enc->darkPath, *h);
    for (const zint_vector_circle *c = v->circles; c; c = c->next) {
        QPainterPath &path = c->colour ? enc->lightPath : enc->darkPath;
        const QPointF centre(c->x, c->y);
        const double r = c->diameter / 2.0;
        if (c->width <= 0) {
            path.addEllipse(centre, r, r);
        } else {
            // A ring: the diameter is that of its inner edge, the stroke lies outside it.
            QPainterPath ring;
            ring.addEllipse(centre, r + c->width, r + c->width);
            ring.addEllipse(centre, r, r);
            path.addPath(ring);
        }
    }
    if (!enc->darkPath.isEmpty())
        enc->darkPath.setFillRule(Qt::OddEvenFill);
    if (!enc->lightPath.isEmpty())
        enc->lightPath.setFillRule(Qt::OddEvenFill);
    if (enc->linear)
        enc->text = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    return enc;
}

// Bar height in modules as zint takes it for a linear symbol.
double heightModulesOf(const BarcodeSettings &s)
{
    if (formOf(s.symbology) != Form::Linear || s.narrowWidthMils <= 0)
        return 0.0;
    const double ratio = double(s.heightMils) / double(s.narrowWidthMils);
    return std::clamp(std::round(ratio * 1000.0) / 1000.0, 0.5, 1000.0);
}

// Recently drawn symbols, so that repainting the same barcode does not encode it again. A few
// are enough (each control keeps its own symbol besides): they are looked for one by one,
// which costs less than hashing a message, and a print drawing each symbol once pays nothing
// for keeping them.
class EncodedCache
{
public:
    // The symbol of these settings: from the cache, else encoded now and, with `keep`, kept.
    std::shared_ptr<const EncodedBarcode> get(const BarcodeSettings &s, bool keep = true)
    {
        const double heightModules = heightModulesOf(s);
        const qint64 height = qint64(std::llround(heightModules * 1000.0));
        {
            QMutexLocker lock(&m_mutex);
            for (const Entry &e : m_entries)
                if (e.symbol && e.symbology == s.symbology && e.heightMilliModules == height && e.message == s.message)
                    return e.symbol;
        }
        auto enc = encode(s.symbology, s.message, heightModules);
        if (keep) {
            QMutexLocker lock(&m_mutex);
            m_entries[m_next] = Entry{s.symbology, height, s.message, enc};
            m_next = (m_next + 1) % m_entries.size();
        }
        return enc;
    }

private:
    struct Entry {
        int symbology = 0;
        qint64 heightMilliModules = 0;
        QString message;
        std::shared_ptr<const EncodedBarcode> symbol;
    };
    QMutex m_mutex;
    std::array<Entry, 16> m_entries;
    std::size_t m_next = 0;
};

EncodedCache &encodedCache()
{
    static EncodedCache cache;
    return cache;
}

bool sizesDrawable(const QRectF &rect, const BarcodeSettings &s)
{
    return rect.width() > 0 && rect.height() > 0 && s.heightMils > 0 && s.narrowWidthMils > 0
           && std::isfinite(rect.width()) && std::isfinite(rect.height());
}

int normalOrientation(int degrees)
{
    return (degrees == 90 || degrees == 180 || degrees == 270) ? degrees : 0;
}

constexpr int kReferencePixels = 64; // fonts are laid out at this size and scaled

QFont referenceFont(const QFont &font)
{
    QFont f = font;
    f.setPixelSize(kReferencePixels);
    return f;
}

// The message font at the reference size with its metrics and, character by character, its
// glyphs: kept for the font last used on this thread, since a sheet of labels draws the same
// font again and again. The readable line of a linear symbol is digits, capitals and a few
// signs, which need no shaping: its glyphs are looked up once and placed by their advances,
// instead of the whole line being laid out anew for every barcode.
struct ReferenceFont {
    QFont source;
    QFont font;
    QFontMetricsF metrics{QFont()};
    QRawFont raw;
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
    };
    QHash<char16_t, Glyph> glyphs;
    Glyph ascii[128];
    bool asciiKnown[128] = {};
    std::vector<quint32> m_indexes;
    std::vector<QPointF> m_positions;

    const Glyph &glyph(QChar c)
    {
        // Readable lines are nearly always ASCII: those glyphs sit in a table.
        if (c.unicode() < 128) {
            Glyph &g = ascii[c.unicode()];
            if (!asciiKnown[c.unicode()]) {
                g = lookUp(c);
                asciiKnown[c.unicode()] = true;
            }
            return g;
        }
        auto it = glyphs.constFind(c.unicode());
        if (it == glyphs.constEnd())
            it = glyphs.insert(c.unicode(), lookUp(c));
        return *it;
    }
    Glyph lookUp(QChar c) const
    {
        Glyph g;
        int count = 1;
        if (raw.isValid() && !c.isSurrogate() && raw.glyphIndexesForChars(&c, 1, &g.index, &count) && count == 1) {
            QPointF advance;
            raw.advancesForGlyphIndexes(&g.index, &advance, 1);
            g.advance = advance.x();
        }
        if (g.index == 0) // not in the font: the line is laid out as text, with font fallback
            g.advance = metrics.horizontalAdvance(c);
        return g;
    }
    void forget()
    {
        glyphs.clear();
        std::fill(std::begin(asciiKnown), std::end(asciiKnown), false);
    }
    // Width of a single line of plain text: the sum of its characters' advances.
    double width(const QString &text)
    {
        double w = 0;
        for (QChar c : text)
            w += glyph(c).advance;
        return w;
    }
    // The line as glyphs placed along the baseline from (0, 0); empty when a character has no
    // glyph in the font.
    // The glyphs and their places live in buffers of this font, valid until the next run.
    QGlyphRun run(const QString &text)
    {
        m_indexes.clear();
        m_positions.clear();
        double x = 0;
        for (QChar c : text) {
            const Glyph &g = glyph(c);
            if (g.index == 0)
                return QGlyphRun();
            m_indexes.push_back(g.index);
            m_positions.push_back(QPointF(x, 0));
            x += g.advance;
        }
        QGlyphRun glyphs;
        glyphs.setRawFont(raw);
        glyphs.setRawData(m_indexes.data(), m_positions.data(), int(m_indexes.size()));
        glyphs.setUnderline(font.underline());
        glyphs.setStrikeOut(font.strikeOut());
        glyphs.setOverline(font.overline());
        return glyphs;
    }
};

ReferenceFont &referenceFontFor(const QFont &font)
{
    thread_local ReferenceFont cached;
    thread_local bool filled = false;
    if (!filled || !(cached.source == font) || cached.source.pointSizeF() != font.pointSizeF()) {
        cached.source = font;
        cached.font = referenceFont(font);
        cached.metrics = QFontMetricsF(cached.font);
        cached.raw = QRawFont::fromFont(cached.font);
        cached.forget();
        filled = true;
    }
    return cached;
}

// The font's size in target units.
double fontUnits(const QFont &font, double unitsPerInch)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF() * unitsPerInch / 72.0;
    if (font.pixelSize() > 0)
        return font.pixelSize() * unitsPerInch / 96.0;
    return 8.25 * unitsPerInch / 72.0;
}

struct Layout {
    bool valid = false;
    QRectF content;       // inside the border
    int orientation = 0;
    double availW = 0, availH = 0; // room in the symbol's own (turned) frame
    double symbolW = 0, barsH = 0; // drawn size of the symbol with its quiet zones
    bool hasText = false;
    double textScale = 0;          // target units per reference font pixel
    double textAscent = 0, textDescent = 0, textWidth = 0; // at the reference size
    double blockH() const { return barsH + (hasText ? (textAscent + textDescent) * textScale : 0.0); }
};

double borderInset(const BarcodeSettings &s, double unitsPerInch)
{
    const double line = unitsPerInch / 96.0;
    switch (s.border) {
    case SDashLines: case SSolidLines: return 2 * line;
    case DDashLines: case DSolidLines: return 4 * line;
    default: return 0.0;
    }
}

Layout layoutFor(const QRectF &rect, const BarcodeSettings &s, const EncodedBarcode &enc, double unitsPerInch)
{
    Layout l;
    const double inset = borderInset(s, unitsPerInch);
    l.content = rect.adjusted(inset, inset, -inset, -inset);
    l.orientation = normalOrientation(s.orientation);
    if (l.content.width() <= 0 || l.content.height() <= 0)
        return l;
    const bool turned = l.orientation == 90 || l.orientation == 270;
    l.availW = turned ? l.content.height() : l.content.width();
    l.availH = turned ? l.content.width() : l.content.height();
    if (enc.outcome != BarcodeOutcome::Symbol || enc.width <= 0 || enc.height <= 0) {
        l.valid = true;
        return l;
    }
    // Two vector units to the module; the module is the narrow bar width.
    const double unitsPerVector = s.narrowWidthMils / 1000.0 * unitsPerInch / 2.0;
    const double naturalW = enc.width * unitsPerVector;
    const double naturalH = enc.height * unitsPerVector;

    l.hasText = enc.linear && s.hrDisplay && !enc.text.isEmpty();
    double textH = 0;
    if (l.hasText) {
        ReferenceFont &ref = referenceFontFor(s.messageFont);
        l.textAscent = ref.metrics.ascent();
        l.textDescent = ref.metrics.descent();
        l.textWidth = ref.width(enc.text);
        l.textScale = fontUnits(s.messageFont, unitsPerInch) / kReferencePixels;
        textH = (l.textAscent + l.textDescent) * l.textScale;
    }

    if (enc.linear) {
        // Bars keep their module while the symbol fits across; a low rectangle shortens the bars
        // first and, when that would leave them less than half the room, shrinks all together.
        l.symbolW = std::min(naturalW, l.availW);
        if (naturalH + textH <= l.availH) {
            l.barsH = naturalH;
        } else if (l.availH - textH >= l.availH / 2) {
            l.barsH = l.availH - textH;
        } else {
            const double k = l.availH / (naturalH + textH);
            l.barsH = naturalH * k;
            l.textScale *= k;
        }
        if (l.hasText && l.textWidth * l.textScale > l.availW)
            l.textScale = l.availW / l.textWidth;
    } else {
        // Symbols of fixed proportions scale as a whole.
        const double k = std::min({1.0, l.availW / naturalW, l.availH / naturalH});
        l.symbolW = naturalW * k;
        l.barsH = naturalH * k;
    }
    l.valid = true;
    return l;
}

void drawBorder(QPainter &p, const QRectF &rect, const BarcodeSettings &s, const QColor &color, double unitsPerInch)
{
    if (s.border < SDashLines || s.border > DSolidLines)
        return;
    const double line = unitsPerInch / 96.0;
    QPen pen(color, line, (s.border == SDashLines || s.border == DDashLines) ? Qt::DashLine : Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    if (s.border == DDashLines || s.border == DSolidLines)
        p.drawRect(rect.adjusted(2.5 * line, 2.5 * line, -2.5 * line, -2.5 * line));
}

// Draws `text` centred at the origin of the (turned) frame, no wider than `maxWidth`.
void drawCentredNotice(QPainter &p, const QString &text, const BarcodeSettings &s, const QColor &color,
                       double maxWidth, double maxHeight, double unitsPerInch)
{
    const QFont font = referenceFont(s.messageFont);
    const QFontMetricsF fm(font);
    const double width = fm.horizontalAdvance(text);
    const double height = fm.ascent() + fm.descent();
    if (width <= 0 || height <= 0)
        return;
    double scale = fontUnits(s.messageFont, unitsPerInch) / kReferencePixels;
    scale = std::min({scale, maxWidth / width, maxHeight / height});
    if (!(scale > 0))
        return;
    p.save();
    p.scale(scale, scale);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QPointF(-width / 2, -height / 2 + fm.ascent()), text);
    p.restore();
}

// Draws the symbol with as few changes of the painter's state as it can: each change costs a
// printed page a new graphics state. The transform is the caller's again afterwards; pen,
// brush and font are left as the drawing set them.
void paintEncoded(QPainter &p, const QRectF &rect, const BarcodeSettings &s, const EncodedBarcode &enc,
                  double unitsPerInch)
{
    if (!sizesDrawable(rect, s) || !(unitsPerInch > 0))
        return;
    const QColor fore = oleToColor(quint32(s.barColor));
    const QColor back = oleToColor(quint32(s.backColor));
    if (s.backStyle == 1)
        p.fillRect(rect, back);
    drawBorder(p, rect, s, fore, unitsPerInch);

    const Layout l = layoutFor(rect, s, enc, unitsPerInch);
    if (!l.valid)
        return;
    const QTransform base = p.transform();
    QTransform frame = base;
    frame.translate(l.content.center().x(), l.content.center().y());
    if (l.orientation != 0)
        frame.rotate(-l.orientation); // counter-clockwise: 90 reads upwards
    if (enc.outcome != BarcodeOutcome::Symbol) {
        const QString notice = enc.outcome == BarcodeOutcome::NotSupported ? BarcodeControl::notSupportedText()
                                                                           : BarcodeControl::messageIncorrectText();
        p.setTransform(frame);
        drawCentredNotice(p, notice, s, fore, l.availW, l.availH, unitsPerInch);
        p.setTransform(base);
        return;
    }
    const double top = -l.blockH() / 2;
    QTransform bars = frame;
    bars.translate(-l.symbolW / 2, top);
    bars.scale(l.symbolW / enc.width, l.barsH / enc.height);
    p.setTransform(bars);
    const QColor light = s.backStyle == 1 ? back : QColor(Qt::white);
    // Pens of the last colours and widths drawn, kept: a page of labels asks for the same few
    // again and again, and a pen made anew costs an allocation.
    thread_local std::vector<QPen> pens;
    auto penFor = [](const QColor &color, double width) -> const QPen & {
        for (const QPen &pen : pens)
            if (pen.widthF() == width && pen.color() == color)
                return pen;
        if (pens.size() >= 16)
            pens.erase(pens.begin());
        pens.emplace_back(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        return pens.back();
    };
    auto strokes = [&p, &penFor](const EncodedBarcode::Strokes &strokes, const QColor &color) {
        for (const auto &g : strokes.groups) {
            p.setPen(penFor(color, g.width));
            p.drawLines(strokes.lines.data() + g.first, g.count);
        }
    };
    strokes(enc.darkStrokes, fore);
    if (!enc.darkPath.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(fore);
        p.drawPath(enc.darkPath);
    }
    strokes(enc.lightStrokes, light);
    if (!enc.lightPath.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawPath(enc.lightPath);
    }

    if (l.hasText && l.textScale > 0) {
        QTransform text = frame;
        text.translate(-l.textWidth * l.textScale / 2, top + l.barsH + l.textAscent * l.textScale);
        text.scale(l.textScale, l.textScale);
        p.setTransform(text);
        p.setPen(fore);
        ReferenceFont &ref = referenceFontFor(s.messageFont);
        const QGlyphRun glyphs = ref.run(enc.text);
        if (!glyphs.isEmpty()) {
            p.drawGlyphRun(QPointF(0, 0), glyphs);
        } else {
            p.setFont(ref.font);
            p.drawText(QPointF(0, 0), enc.text);
        }
    }
    p.setTransform(base);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The pure drawing

void BarcodeControl::paintBarcode(QPainter &painter, const QRectF &targetRect, const BarcodeSettings &settings,
                                  double unitsPerInch, SymbolUse use)
{
    if (!sizesDrawable(targetRect, settings))
        return;
    const auto enc = encodedCache().get(settings, use == SymbolUse::Keep);
    paintEncoded(painter, targetRect, settings, *enc, unitsPerInch);
}

BarcodeOutcome BarcodeControl::outcomeFor(const BarcodeSettings &settings, const QSizeF &targetSize)
{
    if (!sizesDrawable(QRectF(QPointF(0, 0), targetSize), settings))
        return BarcodeOutcome::Nothing;
    return encodedCache().get(settings)->outcome;
}

QRectF BarcodeControl::symbolRect(const QRectF &targetRect, const BarcodeSettings &settings, double unitsPerInch)
{
    if (!sizesDrawable(targetRect, settings) || !(unitsPerInch > 0))
        return {};
    const auto enc = encodedCache().get(settings);
    if (enc->outcome != BarcodeOutcome::Symbol)
        return {};
    const Layout l = layoutFor(targetRect, settings, *enc, unitsPerInch);
    if (!l.valid)
        return {};
    const bool turned = l.orientation == 90 || l.orientation == 270;
    const double w = turned ? l.blockH() : l.symbolW;
    const double h = turned ? l.symbolW : l.blockH();
    return QRectF(l.content.center().x() - w / 2, l.content.center().y() - h / 2, w, h);
}

quint64 BarcodeControl::encodeCount()
{
    return g_encodeCount.load();
}

QString BarcodeControl::humanReadableText(const BarcodeSettings &settings)
{
    return encodedCache().get(settings)->text;
}

// ---------------------------------------------------------------------------------------------
// The widget

BarcodeControl::BarcodeControl(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ZazOdadUdo1"));
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAutoFillBackground(false);
    placeWidget();
}

BarcodeControl::~BarcodeControl() = default;

void BarcodeControl::setSettings(const BarcodeSettings &settings)
{
    const bool symbolChanged = settings.message != m_settings.message || settings.symbology != m_settings.symbology
                               || settings.heightMils != m_settings.heightMils
                               || settings.narrowWidthMils != m_settings.narrowWidthMils;
    m_settings = settings;
    settingsChanged(symbolChanged);
}

void BarcodeControl::copyFrom(const BarcodeControl &other)
{
    setSettings(other.m_settings);
    setGeometryTwips(other.m_leftTwips, other.m_topTwips, other.m_widthTwips, other.m_heightTwips);
    setToolTip(other.toolTip());
    m_tag = other.m_tag;
}

void BarcodeControl::setBarMessage(const QString &message)
{
    m_settings.message = message;
    settingsChanged(true);
}

void BarcodeControl::setBarSymbology(int symbology)
{
    m_settings.symbology = symbology;
    settingsChanged(true);
}

void BarcodeControl::setBarOrientation(int degrees)
{
    m_settings.orientation = degrees;
    settingsChanged(false);
}

void BarcodeControl::setBarBorder(int border)
{
    m_settings.border = border;
    settingsChanged(false);
}

void BarcodeControl::setBarHeight(qint16 mils)
{
    m_settings.heightMils = mils;
    settingsChanged(true);
}

void BarcodeControl::setBarNarrowWidth(qint16 mils)
{
    m_settings.narrowWidthMils = mils;
    settingsChanged(true);
}

void BarcodeControl::setBarMessageFont(const QFont &font)
{
    m_settings.messageFont = font;
    settingsChanged(false);
}

void BarcodeControl::setBarHRDisplay(bool show)
{
    m_settings.hrDisplay = show;
    settingsChanged(false);
}

void BarcodeControl::setBarColor(qint32 oleColor)
{
    m_settings.barColor = oleColor;
    settingsChanged(false);
}

void BarcodeControl::setBackColor(qint32 oleColor)
{
    m_settings.backColor = oleColor;
    settingsChanged(false);
}

void BarcodeControl::setBackStyle(qint32 style)
{
    m_settings.backStyle = style;
    settingsChanged(false);
}

void BarcodeControl::setLeftTwips(float twips)
{
    m_leftTwips = twips;
    placeWidget();
}

void BarcodeControl::setTopTwips(float twips)
{
    m_topTwips = twips;
    placeWidget();
}

void BarcodeControl::setWidthTwips(float twips)
{
    m_widthTwips = twips;
    placeWidget();
}

void BarcodeControl::setHeightTwips(float twips)
{
    m_heightTwips = twips;
    placeWidget();
}

void BarcodeControl::setGeometryTwips(float left, float top, float width, float height)
{
    m_leftTwips = left;
    m_topTwips = top;
    m_widthTwips = width;
    m_heightTwips = height;
    placeWidget();
}

namespace {
int twipsToPixels(float twips)
{
    if (!std::isfinite(twips))
        return 0;
    return int(std::lround(std::clamp(double(twips) / BarcodeControl::twipsPerPixel, -1.0e7, 1.0e7)));
}
} // namespace

void BarcodeControl::placeWidget()
{
    m_placing = true;
    setGeometry(twipsToPixels(m_leftTwips), twipsToPixels(m_topTwips), std::max(0, twipsToPixels(m_widthTwips)),
                std::max(0, twipsToPixels(m_heightTwips)));
    m_placing = false;
    update();
}

void BarcodeControl::settingsChanged(bool symbolChanged)
{
    if (symbolChanged)
        m_encoded.reset();
    update();
}

BarcodeOutcome BarcodeControl::outcome() const
{
    return outcomeFor(m_settings, QSizeF(m_widthTwips, m_heightTwips));
}

void BarcodeControl::paintEvent(QPaintEvent *)
{
    if (!sizesDrawable(QRectF(rect()), m_settings))
        return;
    if (!m_encoded)
        m_encoded = encodedCache().get(m_settings);
    QPainter painter(this);
    clipToParentArea(painter, *this);
    paintEncoded(painter, QRectF(rect()), m_settings, *m_encoded, 96.0);
}

void BarcodeControl::mousePressEvent(QMouseEvent *event)
{
    emit pressed(mapToParent(event->position().toPoint()), event->button());
    event->ignore(); // the canvas below handles the press (hit test, grips)
}

void BarcodeControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit barOnLDblClk();
        event->accept();
    } else {
        event->ignore();
    }
}

// When something other than the twips setters moves or resizes the widget (the grips), the
// twips follow the new pixel geometry.
void BarcodeControl::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_placing)
        return;
    if (pos().x() != twipsToPixels(m_leftTwips))
        m_leftTwips = float(pos().x() * twipsPerPixel);
    if (pos().y() != twipsToPixels(m_topTwips))
        m_topTwips = float(pos().y() * twipsPerPixel);
}

void BarcodeControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_placing)
        return;
    if (width() != std::max(0, twipsToPixels(m_widthTwips)))
        m_widthTwips = float(width() * twipsPerPixel);
    if (height() != std::max(0, twipsToPixels(m_heightTwips)))
        m_heightTwips = float(height() * twipsPerPixel);
}
