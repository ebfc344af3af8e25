// The offline picture container: split into its record, as opening a
// picture does, with the additional parts read from the same bytes.
#include "app/control/offlinePic/OfflinePictureIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const int length = int(size);
    Sub_Pic_Type_Identification(data, length);
    Sub_Offline_Pic_No_Tag_Identify(data, length);
    auto record = std::make_unique<OFFLINE_PIC_INFO>();
    Offline_Pic_Decompose_V2(data, length, record.get());
    float value = 0;
    for (int kind = RAW_ADDDATA_ENVIRTEMP; kind <= RAW_ADDDATA_LENTEMP; ++kind)
        Offline_Pic_Get_Raw_Adddata(data, length, kind, &value);
    OFFLINE_AUDIO_REMARK_INFO audio = {};
    OFFLINE_TEXT_REMARK_INFO text = {};
    OFFLINE_DEVICE_INFO device = {};
    OFFLINE_TEMP_PARAM_INFO temperature = {};
    Offline_Pic_Get_Additional_Info(data, length, OFFLINE_ADDITIONAL_AUDIO_REMARK, &audio);
    Offline_Pic_Get_Additional_Info(data, length, OFFLINE_ADDITIONAL_TEXT_REMARK, &text);
    Offline_Pic_Get_Additional_Info(data, length, OFFLINE_ADDITIONAL_DEVICE_INFO, &device);
    Offline_Pic_Get_Additional_Info(data, length, OFFLINE_ADDITIONAL_TEMP_PARAM, &temperature);
    return 0;
}
