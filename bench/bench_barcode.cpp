// Drawing Code 128 barcodes through the control's vectors into a QPicture, beside zint's own
// encoding of the same messages with no drawing at all.
#include "platform/barcodecontrol.h"

#include <benchmark/benchmark.h>
#include <zint.h>

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPainter>
#include <QPicture>

#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kBarcodes = 10000;

const std::vector<QByteArray> &messages()
{
    static const std::vector<QByteArray> list = [] {
        std::vector<QByteArray> m;
        m.reserve(kBarcodes);
        for (int i = 0; i < kBarcodes; ++i)
            m.push_back(QByteArray("LBL-") + QByteArray::number(1000000 + i * 7919));
        return m;
    }();
    return list;
}

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// zint alone: encode every message to vectors, draw nothing.
void BM_ZintEncodeVectorOnly(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QByteArray &m : messages()) {
            zint_symbol *symbol = ZBarcode_Create();
            symbol->symbology = BARCODE_CODE128;
            symbol->input_mode = UNICODE_MODE;
            symbol->show_hrt = 0;
            symbol->output_options |= BARCODE_QUIET_ZONES;
            symbol->height = 80.0f;
            const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol, reinterpret_cast<const unsigned char *>(m.constData()),
                                                             int(m.size()), 0);
            benchmark::DoNotOptimize(rc);
            benchmark::DoNotOptimize(symbol->vector);
            ZBarcode_Delete(symbol);
        }
    }
    state.counters["barcodes/s"] = benchmark::Counter(double(kBarcodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A device that takes every drawing call and keeps nothing: what the control itself costs,
// without the recording format of QPicture (which writes and checksums every byte).
class DiscardEngine : public QPaintEngine
{
public:
    DiscardEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawLines(const QLineF *lines, int n) override { benchmark::DoNotOptimize(lines + n); }
    void drawPath(const QPainterPath &path) override { benchmark::DoNotOptimize(path.elementCount()); }
    void drawPolygon(const QPointF *points, int n, PolygonDrawMode) override { benchmark::DoNotOptimize(points + n); }
    void drawTextItem(const QPointF &, const QTextItem &item) override { benchmark::DoNotOptimize(item.text().size()); }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    Type type() const override { return QPaintEngine::User; }
};

class DiscardDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: case PdmHeight: return 1000;
        case PdmWidthMM: case PdmHeightMM: return 265;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 32;
        }
    }

private:
    mutable DiscardEngine m_engine;
};

// The control's drawing: encode (a new message each time, so no cache hit), convert and record
// the vectors with the readable text into a picture, one picture per barcode.
void drawAll(bool withText)
{
    BarcodeSettings s;
    s.symbology = Bar128;
    s.hrDisplay = withText;
    const QRectF rect(0, 0, 125, 104);
    for (const QByteArray &m : messages()) {
        s.message = QString::fromLatin1(m);
        QPicture picture;
        QPainter painter(&picture);
        BarcodeControl::paintBarcode(painter, rect, s);
        painter.end();
        benchmark::DoNotOptimize(picture.size());
    }
}

void BM_ControlDrawDiscarded(benchmark::State &state)
{
    BarcodeSettings s;
    s.symbology = Bar128;
    s.hrDisplay = state.range(0) != 0;
    const QRectF rect(0, 0, 125, 104);
    DiscardDevice device;
    QPainter painter(&device); // one painter for the run, as a printed page has
    for (auto _ : state) {
        for (const QByteArray &m : messages()) {
            s.message = QString::fromLatin1(m);
            BarcodeControl::paintBarcode(painter, rect, s);
        }
    }
    state.counters["barcodes/s"] = benchmark::Counter(double(kBarcodes) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ControlDrawIntoPicture(benchmark::State &state)
{
    const bool withText = state.range(0) != 0;
    drawAll(withText); // warm up fonts and the allocator before measuring memory
    const long before = residentKiB();
    for (auto _ : state)
        drawAll(withText);
    const long after = residentKiB();
    state.counters["barcodes/s"] = benchmark::Counter(double(kBarcodes) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["RSS growth KiB"] = double(after - before);
    state.counters["RSS growth B/barcode"] = double(after - before) * 1024.0 / (double(kBarcodes) * double(state.iterations()));
}

// All barcodes into one picture, one after the other (as a long sheet would be recorded).
void BM_ControlDrawIntoOnePicture(benchmark::State &state)
{
    BarcodeSettings s;
    s.symbology = Bar128;
    const QRectF rect(0, 0, 125, 104);
    qint64 bytes = 0;
    for (auto _ : state) {
        QPicture picture;
        QPainter painter(&picture);
        int i = 0;
        for (const QByteArray &m : messages()) {
            s.message = QString::fromLatin1(m);
            BarcodeControl::paintBarcode(painter, rect.translated((i % 10) * 130.0, (i / 10) * 110.0), s);
            ++i;
        }
        painter.end();
        bytes = picture.size();
    }
    state.counters["barcodes/s"] = benchmark::Counter(double(kBarcodes) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["picture B/barcode"] = double(bytes) / kBarcodes;
}

} // namespace

BENCHMARK(BM_ControlDrawIntoOnePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZintEncodeVectorOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlDrawDiscarded)->Arg(1)->Arg(0)->ArgNames({"text"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlDrawIntoPicture)->Arg(1)->Arg(0)->ArgNames({"text"})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // fonts need a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
