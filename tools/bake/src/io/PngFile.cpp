/*
 * Writes and reads 8-bit RGBA pictures with libpng. write() sends rows one by one into a ".part"
 * file, gets errors back through setjmp, and renames the file once it is closed. read() uses the
 * simplified png_image interface, which converts other PNG layouts to four bytes a pixel.
 */
#include "io/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace bake {

namespace {
// Lets the file close on the exception paths too; unique_ptr does not call it for a null pointer.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

void PngFile::write(const std::filesystem::path& path, int width, int height,
                    const std::vector<std::uint8_t>& rgba) {
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::path temp = path;
    temp += ".part";
    {
        FilePtr file(std::fopen(temp.c_str(), "wb"));
        if (!file) throw std::runtime_error("cannot write " + path.string());
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        if (!png || !info) {
            png_destroy_write_struct(&png, &info);
            throw std::runtime_error("libpng could not start for " + path.string());
        }
        // libpng reports an error by jumping back to here with a non-zero result, so this must
        // come before the calls below. Create no object with a destructor between here and the end
        // of the block, since a jump would skip it.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            throw std::runtime_error("libpng failed writing " + path.string());
        }
        png_init_io(png, file.get());
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Row y starts at byte y * width * 4: with a width of 16, row 2 starts at 128. Widening y
        // first keeps the product out of int range limits.
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(rgba.data() + std::size_t(y) * width * 4));
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
    }
    std::filesystem::rename(temp, path);
}

std::vector<std::uint8_t> PngFile::read(const std::filesystem::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        throw std::runtime_error("cannot read picture " + path.string() + ": " + image.message);
    // Setting the format between the two calls asks for the conversion, and PNG_IMAGE_SIZE depends
    // on it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        throw std::runtime_error("cannot decode picture " + path.string() + ": " + image.message);
    }
    width = int(image.width);
    height = int(image.height);
    return pixels;
}

}  // namespace bake
