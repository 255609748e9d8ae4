/*
 * Holds the sampling settings of a GUI picture. An image takes the default filters current at its
 * construction, so setDefaultFilter leaves existing images as they are.
 */
#include "Core/gui/resources/cImage.h"

namespace Tovk
{

cImage::cImage(const char* name)
    : cGuiResource(name, eGuiResourceType::Image), mFilterMin(mDefaultFilterMin),
      mFilterMag(mDefaultFilterMag)
{
}

void cImage::setFilter(eImageFilter::Enum min, eImageFilter::Enum mag)
{
    mFilterMin = min;
    mFilterMag = mag;
}

void cImage::setWrap(bool u, bool v)
{
    mWrapU = u;
    mWrapV = v;
}

void cImage::setBuffered(bool buffered)
{
    mBuffered = buffered;
}

void cImage::setDefaultFilter(eImageFilter::Enum min, eImageFilter::Enum mag)
{
    mDefaultFilterMin = min;
    mDefaultFilterMag = mag;
}

} // namespace Tovk
