// libFuzzer target: the Metasequoia document reader both backends share. Any
// text must give a model or nothing: no crash, no read outside the text, and
// no more memory or time than the model limits allow.
#include "platform/mqo/MqoModel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<MqoModel> model = ParseMqo(text);
    if (!model) return 0;
    // What the renderers rely on: whole triangles, one material entry each.
    for (const MqoObject& object : model->objects) {
        if (object.vertices.size() % 3 != 0 || object.triangleMaterials.size() != object.vertices.size() / 3)
            std::abort();
        for (const int material : object.triangleMaterials)
            if (material < -1 || material >= static_cast<int>(model->materials.size())) std::abort();
    }
    return 0;
}
