/*
 * Loads seal pictures by name from a SealImages folder under the current directory and checks
 * which names are refused. The fixture builds that folder in a temporary directory and installs a
 * loader that counts its calls, so a test can tell a name turned down beforehand from a failed
 * read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/charts/Picture.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// Pictures read as PNG through cairo, counting the files read.
class SealImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.Path() / "SealImages" / "plans");
        CairoBitmap png(3, 2, Color::FromRgb(10, 20, 30));
        png.SetPixel(2, 1, Colors::Red);
        png.SavePng((dir_.Path() / "SealImages" / "plans" / "plan11.png").string());
        previous_ = Picture::SetLoader([this](const std::string& path) {
            // Counted before the file is opened, so even a read that fails would show; a count of
            // 0 means the loader was not called.
            ++reads_;
            const CairoBitmap bmp = CairoBitmap::FromPng(path);
            std::vector<Color> pixels;
            for (int y = 0; y < bmp.Height(); ++y)
                for (int x = 0; x < bmp.Width(); ++x) pixels.push_back(bmp.GetPixel(x, y));
            return Picture(bmp.Width(), bmp.Height(), std::move(pixels));
        });
    }
    // The loader outlives a single test and holds this fixture's address, so the previous one must
    // be put back before the fixture goes.
    void TearDown() override { Picture::SetLoader(previous_); }

    static sSealArrangement Seal(const std::string& image) {
        sSealArrangement seal;
        seal.SealImage = image;
        return seal;
    }

    // Must stay above cwd_, which is built from its path and is destroyed before it.
    test::TempDir dir_;
    test::ScopedCurrentDir cwd_{dir_.Path()};
    Picture::Loader previous_;
    int reads_ = 0;
};

TEST_F(SealImageTest, LoadsThePictureFromTheSealImagesFolder) {
    const std::optional<Picture> picture = Seal("plans/plan11.png").GetSealImage();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->GetPixel(0, 0), Color::FromRgb(10, 20, 30));
    EXPECT_EQ(picture->GetPixel(2, 1), Colors::Red);
}

TEST_F(SealImageTest, NoNameIsNoPictureWithoutTouchingTheDisk) {
    std::filesystem::remove_all(dir_.Path() / "SealImages");
    EXPECT_FALSE(Seal("").GetSealImage().has_value());
    EXPECT_EQ(reads_, 0);
}

TEST_F(SealImageTest, MissingFileAndNamesLeavingTheFolderAreFileErrors) {
    // A file outside the folder that the names below would reach.
    CairoBitmap(1, 1).SavePng((dir_.Path() / "secret.png").string());
    // A missing file, climbing out with either kind of slash, and absolute paths must all end in a
    // FileError that carries a reason.
    for (const std::string& name :
         std::vector<std::string>{"plans/missing.png", "../secret.png", "plans/../../secret.png", "..\\secret.png",
                                  "..", (dir_.Path() / "secret.png").string(), "/etc/passwd"}) {
        try {
            Seal(name).GetSealImage();
            ADD_FAILURE() << name << " was loaded";
        } catch (const FileError& e) {
            EXPECT_FALSE(e.Reason().empty()) << name;
        }
    }
    EXPECT_EQ(reads_, 0);
}

TEST_F(SealImageTest, WithoutALoaderLoadingFails) {
    // An empty loader stands for none installed; the picture exists, so the failure comes from the
    // loader alone.
    Picture::SetLoader({});
    EXPECT_THROW(Seal("plans/plan11.png").GetSealImage(), FileError);
}

}  // namespace
}  // namespace korvane
