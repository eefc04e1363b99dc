#include "PictureShape.h"

namespace {

struct FrameSize
{
    std::string width;
    std::string height;
};

// The parser has checked that the size is "WxH" with two whole numbers.
FrameSize frameSize(const std::string& size)
{
    const auto x = size.find('x');
    return {size.substr(0, x), size.substr(x + 1)};
}

// The display's width over its height as an FFmpeg expression: "16:9" becomes "(16/9)".
std::string displayAspect(const std::optional<std::string>& aspect, const FrameSize& frame)
{
    if (!aspect)
        return "(" + frame.width + "/" + frame.height + ")";
    const auto colon = aspect->find(':');
    if (colon == std::string::npos)
        return "(" + *aspect + ")";
    return "(" + aspect->substr(0, colon) + "/" + aspect->substr(colon + 1) + ")";
}

// Scales the picture to the largest even size that shows its display shape (dar: stored
// width times pixel aspect over stored height) within the display, then centres it in the
// frame with black bars. The pad filter keeps its offsets on whole chroma samples.
std::string fitInFrame(const FrameSize& frame, const std::string& display, PictureUse use)
{
    const std::string& w = frame.width;
    const std::string& h = frame.height;
    const std::string wider = "gte(dar," + display + ")";
    std::string chain = "scale=w='if(" + wider + "," + w + ",max(2,2*round(" + w + "*dar/" +
                        display + "/2)))':h='if(" + wider + ",max(2,2*round(" + h + "*" + display +
                        "/dar/2))," + h + ")'";
    // A film's pictures are made 4:2:0 in the same step as their size, as the frame size
    // alone made them: the PSP's MPEG-4 takes nothing else, and the bars are drawn on it.
    if (use == PictureUse::Movie)
        chain += ",format=yuv420p";
    chain += ",pad=" + w + ":" + h + ":(ow-iw)/2:(oh-ih)/2:black";
    return chain;
}

} // namespace

std::string shapeFilters(const LegacyRequest& request, PictureUse use)
{
    if (request.frameSize) {
        const FrameSize frame = frameSize(*request.frameSize);
        return fitInFrame(frame, displayAspect(request.aspect, frame), use);
    }
    if (use == PictureUse::Still)
        return "scale=w='max(1,round(iw*sar))':h=ih,setsar=1";
    return {};
}

std::string videoFilters(const LegacyRequest& request, PictureUse use,
                         const std::string& afterPicking)
{
    std::string chain;
    if (request.frameRate)
        chain = "fps=" + *request.frameRate + afterPicking;
    const std::string shape = shapeFilters(request, use);
    if (!chain.empty() && !shape.empty())
        chain += ",";
    return chain + shape;
}
