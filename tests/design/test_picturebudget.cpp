// The decoded pictures in use share one memory budget: a picture that would pass it is
// refused before it is decoded, and what is refused is said.
#include "design/labelobjects.h"
#include "platform/quotedtext.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A GIF of a few dozen bytes that declares `width` x `height` pixels: no pixel data beyond
// an end code, yet a decoder makes the whole picture.
QByteArray declaredGif(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    auto word = [&](quint16 v) {
        gif += char(v & 0xFF);
        gif += char(v >> 8);
    };
    word(width);
    word(height);
    gif += QByteArray("\x80\x00\x00", 3);             // a global table of two colours
    gif += QByteArray("\x00\x00\x00\xFF\xFF\xFF", 6); // black, white
    gif += ',';                                       // the image
    word(0);
    word(0);
    word(width);
    word(height);
    gif += '\0';
    gif += QByteArray("\x02\x01\x2C\x00;", 5); // code size 2, a clear code and the end code
    return gif;
}

class PictureBudgetTest : public ::testing::Test
{
protected:
    void TearDown() override { setDecodedPictureBudget(defaultDecodedPictureBudget); }

    // A picture of 256 x 256 pixels, 256 KB decoded.
    QString picture(int n)
    {
        const QString path = dir.filePath(QStringLiteral("p%1.png").arg(n));
        if (!QFile::exists(path)) {
            QImage image(256, 256, QImage::Format_RGB32);
            image.fill(QColor(n * 10 % 256, 80, 160));
            EXPECT_TRUE(image.save(path));
        }
        return path;
    }
    static constexpr qint64 pictureBytes = 256 * 256 * 4;

    QTemporaryDir dir;
};

TEST_F(PictureBudgetTest, PicturesDecodeUntilTheBudgetIsSpent)
{
    setDecodedPictureBudget(3 * pictureBytes);
    ASSERT_EQ(decodedPictureBytes(), 0);
    std::vector<PictureRead> kept;
    for (int n = 1; n <= 3; ++n) {
        kept.push_back(readPicture(picture(n)));
        ASSERT_EQ(kept.back().status, PictureRead::Read) << n;
    }
    EXPECT_EQ(decodedPictureBytes(), 3 * pictureBytes);

    // The fourth would pass the budget: refused, its size still told.
    const PictureRead fourth = readPicture(picture(4));
    EXPECT_EQ(fourth.status, PictureRead::OverBudget);
    EXPECT_TRUE(fourth.image.isNull());
    EXPECT_EQ(fourth.size, QSize(256, 256));
    // A file already in use costs nothing more: its picture is shared.
    const PictureRead again = readPicture(picture(2));
    ASSERT_EQ(again.status, PictureRead::Read);
    EXPECT_EQ(again.image.constBits(), kept[1].image.constBits());
    EXPECT_EQ(decodedPictureBytes(), 3 * pictureBytes);

    // A picture nobody uses any more gives its room back.
    kept.erase(kept.begin());
    EXPECT_EQ(readPicture(picture(4)).status, PictureRead::Read);
}

TEST_F(PictureBudgetTest, APictureThatWouldPassTheBudgetIsNotDecoded)
{
    // 34 bytes that declare 13908 x 2860 pixels, 159 MB decoded, under the pixel limit.
    const QByteArray gif = declaredGif(13908, 2860);
    ASSERT_LT(gif.size(), 40);
    const QString path = dir.filePath(QStringLiteral("wide.gif"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(gif) == gif.size());
    f.close();

    setDecodedPictureBudget(100LL * 1024 * 1024);
    const PictureRead read = readPicture(path);
    EXPECT_EQ(read.status, PictureRead::OverBudget);
    EXPECT_EQ(read.size, QSize(13908, 2860));
    EXPECT_EQ(decodedPictureBytes(), 0);
    // The refusal comes from the size the file declares, before any decoding: the same
    // picture cut after its code size (30 bytes) is refused alike, where a decoder finds it
    // unreadable.
    const QString cut = dir.filePath(QStringLiteral("cut.gif"));
    QFile g(cut);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly) && g.write(gif.left(30)) == 30);
    g.close();
    EXPECT_EQ(readPicture(cut).status, PictureRead::OverBudget);
    setDecodedPictureBudget(defaultDecodedPictureBudget);
    EXPECT_EQ(readPicture(cut).status, PictureRead::Unreadable);
    setDecodedPictureBudget(100LL * 1024 * 1024);

    // The message names every picture refused by its start, and counts the rest.
    const QString longPath = "/pictures/" + QString(2000, u'x') + ".gif";
    EXPECT_EQ(picturesOverBudgetText({path}),
              QStringLiteral("The picture \"%1\" was not loaded: decoded, the pictures in use would take more than "
                             "100 MB.")
                  .arg(path));
    EXPECT_EQ(picturesOverBudgetText({"/a.gif", "/b.gif"}),
              "The pictures \"/a.gif\" and \"/b.gif\" were not loaded: decoded, the pictures in use would take more "
              "than 100 MB.");
    const QString many = picturesOverBudgetText(QStringList(100, longPath));
    EXPECT_TRUE(many.contains("and 97 others were not loaded")) << many.toStdString();
    EXPECT_LT(many.size(), 4 * quotedPathCharacters);
}

} // namespace
