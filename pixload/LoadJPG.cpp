// JPEG through libjpeg-turbo: baseline, progressive and arithmetic-coded; grey, YCbCr, RGB and
// CMYK pictures, all given as red, green, blue.
#include "pixload/PixelBlock.h"
#include "pixload/Pixload.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared

#include <jerror.h>
#include <jpeglib.h>

namespace {

// libjpeg's working memory per picture, and how many scans a progressive file may have:
// both keep a small hostile file from costing gigabytes or minutes.
constexpr long kMaxDecoderMemory = 1024L * 1024 * 1024;
constexpr int kMaxScans = 1000;

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf failure;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->failure, 1);
}

// Damaged entropy data is padded with grey by libjpeg, reported only as a warning; data that
// ends before the picture does counts here as not decoded, like a short BMP or TGA.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {
        int code = cinfo->err->msg_code;
        if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
            Fail(cinfo);
    }
}

void OnProgress(j_common_ptr cinfo) {
    auto dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > kMaxScans)
        Fail(cinfo);
}

void CmykToRgb(const JSAMPLE* cmyk, unsigned char* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        unsigned k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int i = 0; i < 3; ++i) {
            unsigned c = inverted ? cmyk[i] : 255 - cmyk[i];
            rgb[i] = static_cast<unsigned char>((c * k + 127) / 255);
        }
    }
}

// Everything that must survive a longjmp lives in the caller's frame or in cinfo.
bool Decode(jpeg_decompress_struct& cinfo, jpeg_progress_mgr& progress, const unsigned char* data,
            int size, PixelBlock& out) {
    if (setjmp(reinterpret_cast<ErrorManager*>(cinfo.err)->failure))
        return false;
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = OnProgress;
    cinfo.progress = &progress;
    cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!PixelBlock::ValidSize(cinfo.image_width, cinfo.image_height, 3))
        return false;
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Grey pictures come out as three equal channels: one component would be read as alpha.
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != (cmyk ? 4 : 3) ||
        !out.Allocate(cinfo.output_width, cinfo.output_height, 3))
        return false;
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* row = out.Row(cinfo.output_scanline);
        JSAMPROW target = cmyk ? cmykRow[0] : row;
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1)
            return false;
        // Adobe's writers store CMYK inverted and say so with their marker.
        if (cmyk)
            CmykToRgb(cmykRow[0], row, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

unsigned char* LoadJPG(const unsigned char* data, int size, int* width, int* height,
                       int* components) {
    if (!data || size <= 0)
        return nullptr;
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = Fail;
    errors.pub.emit_message = OnMessage;
    errors.pub.output_message = [](j_common_ptr) {};
    jpeg_progress_mgr progress{};
    PixelBlock out;
    bool decoded = Decode(cinfo, progress, data, size, out);
    jpeg_destroy_decompress(&cinfo);
    return decoded ? out.Release(width, height, components) : nullptr;
}

} // namespace

extern "C" unsigned char* _LoadJPG(const unsigned char* data, int size, int* width, int* height,
                                   int* components) {
    return LoadJPG(data, size, width, height, components);
}
