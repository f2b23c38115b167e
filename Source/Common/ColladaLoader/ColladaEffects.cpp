#include "Common/ColladaLoader/ColladaEffects.h"

#include <dae.h>
#include <dae/daeDatabase.h>
#include <dae/daeSIDResolver.h>
#include <dae/daeURI.h>
#include <dom/domCOLLADA.h>
#include <dom/domConstants.h>
#include <dom/domProfile_COMMON.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <string>

namespace Tessaly {

using namespace ColladaDOM141;

namespace {

// The texture tint of a diffuse channel: 190/255.
constexpr float kDiffuseTextureTint = 0.74509805f;

float Finite(double value, float fallback = 0.0f)
{
    return std::isfinite(value) ? float(value) : fallback;
}

bool CopyColour(const domFx_color_common& values, float (&out)[4])
{
    if (values.getCount() < 4)
        return false;
    for (size_t c = 0; c < 4; ++c)
        out[c] = Finite(values[c]);
    return true;
}

int32_t WrapMode(domFx_sampler_wrap_common value)
{
    switch (value) {
    case FX_SAMPLER_WRAP_COMMON_NONE:
    case FX_SAMPLER_WRAP_COMMON_WRAP:
        return ColladaGl::kRepeat;
    case FX_SAMPLER_WRAP_COMMON_MIRROR:
        return ColladaGl::kMirroredRepeat;
    case FX_SAMPLER_WRAP_COMMON_BORDER:
        return ColladaGl::kClampToBorder;
    default:
        return ColladaGl::kClamp;
    }
}

// The six named filters map to their OpenGL namesakes; NONE differs between minification and
// magnification.
int32_t FilterMode(domFx_sampler_filter_common value, int32_t none)
{
    switch (value) {
    case FX_SAMPLER_FILTER_COMMON_NONE:
        return none;
    case FX_SAMPLER_FILTER_COMMON_NEAREST:
        return ColladaGl::kNearest;
    case FX_SAMPLER_FILTER_COMMON_LINEAR:
        return ColladaGl::kLinear;
    case FX_SAMPLER_FILTER_COMMON_NEAREST_MIPMAP_NEAREST:
        return ColladaGl::kNearestMipmapNearest;
    case FX_SAMPLER_FILTER_COMMON_LINEAR_MIPMAP_NEAREST:
        return ColladaGl::kLinearMipmapNearest;
    case FX_SAMPLER_FILTER_COMMON_NEAREST_MIPMAP_LINEAR:
        return ColladaGl::kNearestMipmapLinear;
    case FX_SAMPLER_FILTER_COMMON_LINEAR_MIPMAP_LINEAR:
        return ColladaGl::kLinearMipmapLinear;
    default:
        return ColladaGl::kLinear;
    }
}

// A newparam of the profile or of the effect, seen through what both kinds can hold.
struct NewParam
{
    const domFx_sampler2D_common* sampler = nullptr;
    const domFx_surface_common* surface = nullptr;
    const domFloat4* float4 = nullptr;
    bool hasValue = false;
    double value = 0.0;
    bool isNewParam = false;
};

NewParam ViewNewParam(daeElement* element)
{
    NewParam view;
    if (auto* common = daeSafeCast<domCommon_newparam_type>(element)) {
        view.isNewParam = true;
        view.sampler = common->getSampler2D();
        view.surface = common->getSurface();
        if (common->getFloat4())
            view.float4 = &common->getFloat4()->getValue();
        if (common->getFloat()) {
            view.hasValue = true;
            view.value = common->getFloat()->getValue();
        }
    } else if (auto* fx = daeSafeCast<domFx_newparam_common>(element)) {
        view.isNewParam = true;
        if (const domFx_basic_type_commonRef basic = fx->getFx_basic_type_common()) {
            view.sampler = basic->getSampler2D();
            view.surface = basic->getSurface();
            if (basic->getFloat4())
                view.float4 = &basic->getFloat4()->getValue();
            if (basic->getFloat()) {
                view.hasValue = true;
                view.value = basic->getFloat()->getValue();
            }
        }
    }
    return view;
}

class EffectReader
{
public:
    EffectReader(bool sketchUp, QStringList& log)
        : sketchUp(sketchUp)
        , log(log)
    { }

    ColladaMaterial Read(domMaterial& material);

private:
    void Log(const char* line) { log << QString::fromLatin1(line); }
    daeElement* ResolveSid(const std::string& sid) const;
    void ReadProfileCommon(domProfile_COMMON& profile, ColladaMaterial& made);
    template <typename Model>
    void ReadModel(const Model& model, ColladaMaterial& made, bool withAmbientAndDiffuse, bool withSpecular);
    void ReadColorChannel(const domCommon_color_or_texture_type& channel, ColladaChannel& out, int32_t kind);
    void ReadTransparency(const domCommon_transparent_type* transparent,
                          const domCommon_float_or_param_type* transparency, ColladaTransparency& out);
    bool CreateTexture(const domCommon_color_or_texture_type_complexType::domTexture& element, int32_t kind,
                       ColladaTexture& out);
    // A param reference: a matching setparam of the instance effect first, else the newparam.
    template<typename FromSetParam, typename FromNewParam>
    bool ResolveParam(const char* ref, FromSetParam fromSetParam, FromNewParam fromNewParam) const;
    bool ResolveFloat4Param(const char* ref, float (&out)[4]) const;
    bool ResolveFloatParam(const char* ref, float& out) const;

    bool sketchUp = false;
    QStringList& log;
    domInstance_effect* instanceEffect = nullptr;
    domEffect* effect = nullptr;
    domProfile_COMMON* currentProfile = nullptr;
};

// Sids resolve within the profile being read, then within its effect (whose newparams the profile
// sees too).
daeElement* EffectReader::ResolveSid(const std::string& sid) const
{
    if (sid.empty())
        return nullptr;
    if (currentProfile) {
        if (daeElement* found = daeSidRef(sid, currentProfile).resolve().elt)
            return found;
    }
    return effect ? daeSidRef(sid, effect).resolve().elt : nullptr;
}

ColladaMaterial EffectReader::Read(domMaterial& material)
{
    ColladaMaterial made;
    made.id = QString::fromUtf8(material.getId() ? material.getId() : "");
    made.name = QString::fromUtf8(material.getName() ? material.getName() : "");
    instanceEffect = material.getInstance_effect();
    effect = instanceEffect ? daeSafeCast<domEffect>(instanceEffect->getUrl().getElement()) : nullptr;
    if (!effect) {
        Log(" Failed to locate effect\n ");
        made.valid = false;
        return made;
    }
    bool haveCommon = false;
    const auto& profiles = effect->getFx_profile_abstract_array();
    for (size_t p = 0; p < profiles.getCount(); ++p) {
        auto* common = daeSafeCast<domProfile_COMMON>(profiles[p]);
        if (!common) {
            Log(" Unsupported effect profile\n ");
            continue;
        }
        if (haveCommon) {
            Log("Effect already has a profile_COMMON. Skipping this one\n");
            continue;
        }
        haveCommon = true;
        currentProfile = common;
        ReadProfileCommon(*common, made);
    }
    return made;
}

void EffectReader::ReadProfileCommon(domProfile_COMMON& profile, ColladaMaterial& made)
{
    const domProfile_COMMON::domTechniqueRef technique = profile.getTechnique();
    if (!technique)
        return;
    if (const auto& blinn = technique->getBlinn()) {
        ReadModel(*blinn, made, true, true);
        if (blinn->getShininess() && blinn->getShininess()->getFloat()) {
            const float f = std::clamp(Finite(blinn->getShininess()->getFloat()->getValue()), 0.0f, 1.0f);
            float s = (1.0f - f) * 128.0f;
            if (s <= 0.0f)
                s = 1.0f;
            made.hasShininess = true;
            made.shininess = s;
        }
        ReadTransparency(blinn->getTransparent(), blinn->getTransparency(), made.transparency);
    } else if (const auto& phong = technique->getPhong()) {
        ReadModel(*phong, made, true, true);
        if (phong->getShininess() && phong->getShininess()->getFloat()) {
            float s = Finite(phong->getShininess()->getFloat()->getValue(), 1.0f);
            s = s <= 0.0f ? 1.0f : std::min(s, 128.0f);
            made.hasShininess = true;
            made.shininess = s;
        }
        ReadTransparency(phong->getTransparent(), phong->getTransparency(), made.transparency);
    } else if (const auto& lambert = technique->getLambert()) {
        ReadModel(*lambert, made, true, false);
        ReadTransparency(lambert->getTransparent(), lambert->getTransparency(), made.transparency);
    } else if (const auto& constant = technique->getConstant()) {
        if (constant->getEmission())
            ReadColorChannel(*constant->getEmission(), made.emission, 8);
        ReadTransparency(constant->getTransparent(), constant->getTransparency(), made.transparency);
    }
}

template <typename Model>
void EffectReader::ReadModel(const Model& model, ColladaMaterial& made, bool withAmbientAndDiffuse, bool withSpecular)
{
    if (model.getEmission())
        ReadColorChannel(*model.getEmission(), made.emission, 8);
    if (withAmbientAndDiffuse) {
        if (model.getAmbient())
            ReadColorChannel(*model.getAmbient(), made.ambient, 2);
        if (model.getDiffuse())
            ReadColorChannel(*model.getDiffuse(), made.diffuse, 1);
    }
    if constexpr (requires { model.getSpecular(); }) {
        if (withSpecular && model.getSpecular())
            ReadColorChannel(*model.getSpecular(), made.specular, 3);
    }
}

void EffectReader::ReadColorChannel(const domCommon_color_or_texture_type& channel, ColladaChannel& out, int32_t kind)
{
    if (channel.getColor()) {
        out.hasColour = CopyColour(channel.getColor()->getValue(), out.colour);
        return;
    }
    if (channel.getParam()) {
        float value[4];
        if (ResolveFloat4Param(channel.getParam()->getRef(), value)) {
            std::copy(value, value + 4, out.colour);
            out.hasColour = true;
        }
        return;
    }
    if (channel.getTexture()) {
        ColladaTexture texture;
        if (!CreateTexture(*channel.getTexture(), kind, texture))
            return;
        out.hasTexture = true;
        out.texture = texture;
        if (kind == 8)
            return; // made so it is listed, never attached
        float tint = kind == 1 ? kDiffuseTextureTint : 1.0f;
        // A texture from 3ds Max carries its strength as "amount"; the last one counts.
        if (const domExtraRef extra = channel.getTexture()->getExtra()) {
            for (size_t t = 0; t < extra->getTechnique_array().getCount(); ++t) {
                const domTechnique* technique = extra->getTechnique_array()[t];
                if (!technique->getProfile() || std::string(technique->getProfile()) != "MAX3D")
                    continue;
                const daeElementRefArray& children = technique->getContents();
                for (size_t c = 0; c < children.getCount(); ++c) {
                    if (std::string(children[c]->getElementName()) != "amount")
                        continue;
                    bool ok = false;
                    const float amount = QString::fromStdString(children[c]->getCharData()).trimmed().toFloat(&ok);
                    if (ok && std::isfinite(amount))
                        tint = amount;
                }
            }
        }
        std::fill(out.tint, out.tint + 4, tint);
        return;
    }
    Log(" Unsupported parameter in Ambient channel\n");
}

void EffectReader::ReadTransparency(const domCommon_transparent_type* transparent,
                                    const domCommon_float_or_param_type* transparency, ColladaTransparency& out)
{
    if (!transparent && !transparency)
        return;
    out.present = true;
    const bool rgbZero = transparent && transparent->getOpaque() == FX_OPAQUE_ENUM_RGB_ZERO;
    if (transparent && transparent->getTexture()) {
        if (CreateTexture(*transparent->getTexture(), 6, out.texture)) {
            out.hasTexture = true;
            if (rgbZero) {
                out.blending = true;
                out.hasBlendColour = true;
                std::fill(out.blendColour, out.blendColour + 4, 1.0f);
            } else {
                out.hasOpacity = true;
                out.opacity = 1.0f;
            }
        } else {
            out.present = false;
        }
        return;
    }
    float c[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    if (transparent) {
        if (transparent->getColor()) {
            if (!CopyColour(transparent->getColor()->getValue(), c))
                std::fill(c, c + 3, 0.0f), c[3] = 1.0f;
        } else if (!transparent->getParam() || !ResolveFloat4Param(transparent->getParam()->getRef(), c)) {
            std::fill(c, c + 3, 0.0f);
            c[3] = 1.0f;
        }
    }
    float f = 1.0f;
    if (transparency) {
        bool read = false;
        float value = 1.0f;
        if (transparency->getFloat()) {
            value = Finite(transparency->getFloat()->getValue(), 1.0f);
            read = true;
        } else if (transparency->getParam()) {
            read = ResolveFloatParam(transparency->getParam()->getRef(), value);
        }
        if (read)
            f = sketchUp ? 1.0f - value : value;
    }
    const auto constantColourBlending = [&] {
        out.blending = true;
        out.blendSource = ColladaGl::kOneMinusConstantColor;
        out.blendDestination = ColladaGl::kConstantColor;
        out.hasBlendColour = true;
        out.blendColour[0] = f * c[0];
        out.blendColour[1] = f * c[1];
        out.blendColour[2] = f * c[2];
        out.blendColour[3] = f * (0.212671f * c[0] + 0.71516f * c[1] + 0.072169f * c[2]);
    };
    if (!transparent || transparent->getOpaque() == FX_OPAQUE_ENUM_A_ONE) {
        out.hasOpacity = true;
        out.opacity = f * c[3];
    } else if (rgbZero) {
        const float r = f * c[0], g = f * c[1], b = f * c[2];
        if (r > 0.9999f && g > 0.9999f && b > 0.9999f) {
            out.hasOpacity = true;
            out.opacity = 0.0f;
        } else if (r < 0.0001f && g < 0.0001f && b < 0.0001f) {
            out.hasOpacity = true;
            out.opacity = 1.0f;
        } else {
            constantColourBlending();
        }
    } else {
        constantColourBlending();
    }
}

bool EffectReader::CreateTexture(const domCommon_color_or_texture_type_complexType::domTexture& element, int32_t kind,
                                 ColladaTexture& out)
{
    Log("Create Texture \n");
    const std::string samplerSid = element.getTexture() ? element.getTexture() : "";
    const domFx_sampler2D_common* sampler = nullptr;
    domImage* image = nullptr;
    if (daeElement* found = ResolveSid(samplerSid)) {
        const NewParam param = ViewNewParam(found);
        if (!param.isNewParam || !param.sampler) {
            Log("Wrong newparam type. Expected sampler2D\n");
            return false;
        }
        sampler = param.sampler;
        const std::string sourceSid
            = sampler->getSource() && sampler->getSource()->getValue() ? sampler->getSource()->getValue() : "";
        daeElement* source = ResolveSid(sourceSid);
        if (!source) {
            Log("Could not locate newparam for source\n");
            return false;
        }
        const NewParam surfaceParam = ViewNewParam(source);
        if (!surfaceParam.isNewParam || !surfaceParam.surface) {
            Log("Wrong newparam type. Expected surface\n");
            return false;
        }
        const domFx_surface_init_commonRef init = surfaceParam.surface->getFx_surface_init_common();
        if (init && init->getInit_from_array().getCount() > 0)
            image = daeSafeCast<domImage>(init->getInit_from_array()[0]->getValue().getElement());
    } else {
        Log("Could not locate newparam for texture sampler2D\n");
        daeElement* direct = nullptr;
        if (effect && effect->getDAE() && !samplerSid.empty())
            direct = effect->getDAE()->getDatabase()->idLookup(samplerSid, effect->getDocument());
        image = daeSafeCast<domImage>(direct);
        if (!image) {
            Log("Could not locate image for texture\n");
            return false;
        }
        Log("Direct image link found. Data is incorrect but will continue to load texture\n");
    }
    if (!image || !image->getInit_from()) {
        Log("Could not locate image for texture\n");
        return false;
    }
    const daeURI& uri = image->getInit_from()->getValue();
    if (uri.scheme() != "file") {
        Log("Only images with a \"file\" scheme URI are supported in this version\n");
        return false;
    }
    out.kind = kind;
    out.texCoordSet = QString::fromUtf8(element.getTexcoord() ? element.getTexcoord() : "");
    out.imagePath = QString::fromStdString(cdom::uriToNativePath(uri.str()));
    if (sampler) {
        if (sampler->getWrap_s())
            out.wrapS = WrapMode(sampler->getWrap_s()->getValue());
        if (sampler->getWrap_t())
            out.wrapT = WrapMode(sampler->getWrap_t()->getValue());
        if (sampler->getMinfilter())
            out.minFilter = FilterMode(sampler->getMinfilter()->getValue(), ColladaGl::kNearestMipmapLinear);
        if (sampler->getMagfilter())
            out.magFilter = FilterMode(sampler->getMagfilter()->getValue(), ColladaGl::kLinear);
        if (sampler->getBorder_color())
            out.hasBorder = CopyColour(sampler->getBorder_color()->getValue(), out.border);
    }
    return true;
}

template<typename FromSetParam, typename FromNewParam>
bool EffectReader::ResolveParam(const char* ref, FromSetParam fromSetParam, FromNewParam fromNewParam) const
{
    if (!ref)
        return false;
    daeElement* found = ResolveSid(std::string("./") + ref);
    if (!found)
        return false;
    if (instanceEffect) {
        const auto& setparams = instanceEffect->getSetparam_array();
        for (size_t i = 0; i < setparams.getCount(); ++i) {
            const auto* setparam = setparams[i].cast();
            if (!setparam->getRef() || std::string(setparam->getRef()) != ref)
                continue;
            const domFx_basic_type_commonRef basic = setparam->getFx_basic_type_common();
            if (basic && fromSetParam(*basic))
                return true;
        }
    }
    return fromNewParam(ViewNewParam(found));
}

bool EffectReader::ResolveFloat4Param(const char* ref, float (&out)[4]) const
{
    const auto copy = [&out](const domFloat4& values) {
        if (values.getCount() < 4)
            return false;
        for (size_t c = 0; c < 4; ++c)
            out[c] = Finite(values[c]);
        return true;
    };
    return ResolveParam(
        ref, [&](const domFx_basic_type_common& basic) { return basic.getFloat4() && copy(basic.getFloat4()->getValue()); },
        [&](const NewParam& param) { return param.float4 && copy(*param.float4); });
}

bool EffectReader::ResolveFloatParam(const char* ref, float& out) const
{
    return ResolveParam(
        ref,
        [&out](const domFx_basic_type_common& basic) {
            if (!basic.getFloat())
                return false;
            out = Finite(basic.getFloat()->getValue(), out);
            return true;
        },
        [&out](const NewParam& param) {
            if (!param.hasValue)
                return false;
            out = Finite(param.value, out);
            return true;
        });
}

} // namespace

ColladaMaterial ReadColladaMaterial(domMaterial& material, bool sketchUp, QStringList& log)
{
    return EffectReader(sketchUp, log).Read(material);
}

} // namespace Tessaly
