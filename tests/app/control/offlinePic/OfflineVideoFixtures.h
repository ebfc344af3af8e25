#ifndef TESTS_APP_CONTROL_OFFLINEPIC_OFFLINEVIDEOFIXTURES_H
#define TESTS_APP_CONTROL_OFFLINEPIC_OFFLINEVIDEOFIXTURES_H

#include "app/control/offlinePic/Offline_Engine.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <memory>

// Offline video files made through the video writer.
namespace offlineVideoFixtures {

inline QByteArray frameData(int seq, int len)
{
    QByteArray b(len, '\0');
    for (int i = 0; i < len; ++i)
        b[i] = char(seq * 31 + i);
    return b;
}

inline const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

struct Recording {
    QByteArray calibration = frameData(7, 20);
    QByteArray text = QByteArray("note");
    QByteArray audio = frameData(8, 50);
    QByteArray thumbnail = frameData(9, 30);
    std::unique_ptr<OFFLINE_VIDEO_LOAD_INFO> load{new OFFLINE_VIDEO_LOAD_INFO()};

    Recording()
    {
        OFFLINE_VIDEO_LOAD_INFO &l = *load;
        l.has_device_info = l.has_calibration_info = l.has_temp_info = l.has_fusion_info = 1;
        l.has_text_remark = l.has_audio_remark = l.has_thumbnail = 1;
        std::strcpy(l.device_info.dev_model, "KV-384");
        l.calibration_length = quint32(calibration.size());
        l.calibration_data = reinterpret_cast<unsigned char *>(calibration.data());
        l.temp_param.distance = 4.5f;
        l.agc_param.HighTemperature = 80.0f;
        l.point_rule_cnt = 1;
        l.point_rules[0].enable = 1;
        l.point_rules[0].point_num = 1;
        l.ellipse_rule_cnt = 1;
        l.ellipse_rules[0].region_type = 3;
        l.dsp_fusion_params.word[3] = 77;
        l.text_info.CharacterSet = 2;
        l.text_length = quint32(text.size());
        l.text_data = reinterpret_cast<unsigned char *>(text.data());
        l.audio_info.audio_samplerate = 32;
        l.audio_length = quint32(audio.size());
        l.audio_data = reinterpret_cast<unsigned char *>(audio.data());
        l.thumbnail_type = 1;
        l.thumbnail_width = 6;
        l.thumbnail_height = 5;
        l.thumbnail_length = quint32(thumbnail.size());
        l.thumbnail_data = reinterpret_cast<unsigned char *>(thumbnail.data());
    }
};

// Writes frames of 100 bytes, time stamps 1000 + 40 k, and optionally the load information.
inline bool writeRecording(const QString &path, int frames, const OFFLINE_VIDEO_LOAD_INFO *load)
{
    FILE *f = nullptr;
    if (Offline_Video_Generate_Construction(path.toLocal8Bit().constData(), &f) != 0)
        return false;
    OFFLINE_VIDEO_FRAME_HEADER header = {};
    bool ok = true;
    for (int k = 0; k < frames && ok; ++k) {
        OFFLINE_VIDEO_FRAME_INFO info = {};
        info.sequence = quint32(k);
        info.time_stamp = quint32(1000 + 40 * k);
        const QByteArray data = frameData(k, 100);
        ok = Offline_Video_GenerateOneFrame(&header, &info, bytes(data), data.size(), f) == 0;
    }
    if (ok && load)
        ok = Offline_Video_PutLoadInfo(load, f) == 0;
    return Offline_Video_Generate_Deconstruction(&f) == 0 && ok && f == nullptr;
}

} // namespace offlineVideoFixtures

#endif // TESTS_APP_CONTROL_OFFLINEPIC_OFFLINEVIDEOFIXTURES_H
