<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ArchiveError</name>
    <message>
        <source>the picture archive is damaged: it holds %1 records, but needs a background and at least one picture</source>
        <translation>图片档案已损坏：它有 %1 条记录，但至少需要一张背景和一张图片</translation>
    </message>
    <message>
        <source>the picture archive is damaged: its directory of %1 records does not fit in the file</source>
        <translation>图片档案已损坏：%1 条记录的目录超出了文件</translation>
    </message>
    <message>
        <source>the picture archive has no picture %1 (it holds 0 to %2)</source>
        <translation>图片档案中没有第 %1 张图片（只有第 0 到 %2 张）</translation>
    </message>
    <message>
        <source>the picture archive is damaged: picture %1 (offset %2, %3 bytes) lies outside the archive</source>
        <translation>图片档案已损坏：第 %1 张图片（偏移 %2，%3 字节）超出了档案</translation>
    </message>
    <message>
        <source>the picture archive is damaged: picture %1 is not a valid JPEG picture (%2)</source>
        <translation>图片档案已损坏：第 %1 张图片不是有效的 JPEG 图片（%2）</translation>
    </message>
    <message>
        <source>no picture archive is attached to this program</source>
        <translation>本程序没有附带图片档案</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no picture archive</source>
        <translation>“%1”中没有图片档案</translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>cannot create the folder %1: %2; no picture was written</source>
        <translation>无法创建目录 %1：%2；没有写出任何图片</translation>
    </message>
    <message>
        <source>cannot create the folder %1: %2</source>
        <translation>无法创建目录 %1：%2</translation>
    </message>
    <message>
        <source>cannot write the file %1: %2</source>
        <translation>无法写入文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot write the file %1: it is larger than %2 MB</source>
        <translation>无法写入文件 %1：它大于 %2 MB</translation>
    </message>
    <message>
        <source>cannot write the INI section name &quot;%1&quot;</source>
        <translation>无法写入 INI 节名“%1”</translation>
    </message>
    <message>
        <source>cannot write the INI key name &quot;%1&quot;</source>
        <translation>无法写入 INI 键名“%1”</translation>
    </message>
    <message>
        <source>cannot write the value of %1: it holds a line break</source>
        <translation>无法写入 %1 的值：其中有换行</translation>
    </message>
    <message>
        <source>cannot find the program&apos;s own file: %1</source>
        <translation>找不到本程序自身的文件：%1</translation>
    </message>
    <message>
        <source>read error in the file %1: it ends before the data</source>
        <translation>读取文件 %1 出错：文件在数据之前就结束了</translation>
    </message>
    <message>
        <source>cannot open the file %1: %2</source>
        <translation>无法打开文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot read the file %1: %2</source>
        <translation>无法读取文件 %1：%2</translation>
    </message>
    <message>
        <source>cannot open the file %1: it is not a regular file</source>
        <translation>无法打开文件 %1：它不是普通文件</translation>
    </message>
    <message>
        <source>read error in the file %1: %2</source>
        <translation>读取文件 %1 出错：%2</translation>
    </message>
</context>
<context>
    <name>PictureError</name>
    <message>
        <source>the data is not a JPEG picture</source>
        <translation>数据不是 JPEG 图片</translation>
    </message>
    <message>
        <source>the %1 picture is truncated</source>
        <translation>%1 图片不完整</translation>
    </message>
    <message>
        <source>the BMP picture claims %1 x %2 pixels, more than its %3 bytes hold</source>
        <translation>BMP 图片标明 %1 x %2 像素，它的 %3 字节数据容不下</translation>
    </message>
    <message>
        <source>the BMP picture does not start with &quot;BM&quot;</source>
        <translation>BMP 图片不是以“BM”开头</translation>
    </message>
    <message>
        <source>the BMP picture has an unknown header of %1 bytes</source>
        <translation>BMP 图片的文件头（%1 字节）无法识别</translation>
    </message>
    <message>
        <source>the BMP picture has an invalid size of %1 x %2 pixels</source>
        <translation>BMP 图片的大小 %1 x %2 像素无效</translation>
    </message>
    <message>
        <source>the BMP picture has %1 bits per pixel, which is not supported</source>
        <translation>不支持每像素 %1 位的 BMP 图片</translation>
    </message>
    <message>
        <source>the BMP picture is compressed (method %1) with %2 bits per pixel, which is not supported</source>
        <translation>不支持这种压缩的 BMP 图片（方法 %1，每像素 %2 位）</translation>
    </message>
    <message>
        <source>the BMP picture is run-length compressed and top-down, which the format does not allow</source>
        <translation>BMP 图片既是行程压缩又是自上而下存放，格式不允许这样</translation>
    </message>
    <message>
        <source>the %1 picture of %2 x %3 pixels is too large for memory</source>
        <translation>%1 图片有 %2 x %3 像素，太大，内存放不下</translation>
    </message>
    <message>
        <source>an empty picture cannot be saved as BMP</source>
        <translation>空图片不能保存为 BMP</translation>
    </message>
    <message>
        <source>cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”：%2</translation>
    </message>
    <message>
        <source>the %1 picture claims %2 x %3 pixels, too many for its %4 bytes</source>
        <translation>%1 图片标明 %2 x %3 像素，它的 %4 字节数据容不下</translation>
    </message>
    <message>
        <source>the %1 picture has no pixels</source>
        <translation>%1 图片没有像素</translation>
    </message>
    <message>
        <source>the %1 picture claims %2 x %3 pixels, more than the %4 MB a picture may take in memory</source>
        <translation>%1 图片标明 %2 x %3 像素，超过一张图片可占的 %4 MB 内存</translation>
    </message>
    <message>
        <source>the %1 picture cannot be decoded: %2</source>
        <translation>%1 图片无法解码：%2</translation>
    </message>
    <message>
        <source>unknown error</source>
        <translation>未知错误</translation>
    </message>
    <message>
        <source>the GIF picture holds no frame</source>
        <translation>GIF 图片中没有画面</translation>
    </message>
    <message>
        <source>the %1 picture is damaged</source>
        <translation>%1 图片已损坏</translation>
    </message>
    <message>
        <source>the GIF picture has no colour table</source>
        <translation>GIF 图片没有颜色表</translation>
    </message>
    <message>
        <source>HEIC pictures need libheif (package libheif1)</source>
        <translation>HEIC 图片需要 libheif（软件包 libheif1）</translation>
    </message>
    <message>
        <source>out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>no pixels</source>
        <translation>没有像素</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is too large to be a picture</source>
        <translation>“%1”太大，不能作为图片</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a picture type that can be loaded (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC files only)</source>
        <translation>“%1”不是能读取的图片类型（只能读取 JPEG、BMP、PNG、WebP、GIF、TIFF 或 HEIC 文件）</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>“%1”：%2</translation>
    </message>
    <message>
        <source>the data is not a picture of a known kind (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC)</source>
        <translation>数据不是已知类型的图片（JPEG、BMP、PNG、WebP、GIF、TIFF 或 HEIC）</translation>
    </message>
    <message>
        <source>not a readable TIFF file</source>
        <translation>不是可读的 TIFF 文件</translation>
    </message>
    <message>
        <source>no picture size</source>
        <translation>没有图片大小</translation>
    </message>
    <message>
        <source>the TIFF picture is of a kind that cannot be shown: %1</source>
        <translation>无法显示这种 TIFF 图片：%1</translation>
    </message>
    <message>
        <source>its pixels cannot be read</source>
        <translation>无法读取像素</translation>
    </message>
    <message>
        <source>the %1 picture cannot be decoded</source>
        <translation>%1 图片无法解码</translation>
    </message>
    <message>
        <source>its %1 cannot be read</source>
        <translation>无法读取其中的 %1</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>Please press Settings</source>
        <translation>请按设置键</translation>
    </message>
</context>
<context>
    <name>Show</name>
    <message>
        <source>(and %1 more pictures that cannot be shown)</source>
        <translation>（另有 %1 张图片无法显示）</translation>
    </message>
    <message>
        <source>the background picture cannot be shown: %1</source>
        <translation>无法显示背景图片：%1</translation>
    </message>
    <message>
        <source>the picture folder &quot;%1&quot; cannot be opened</source>
        <translation>无法打开图片目录“%1”</translation>
    </message>
    <message>
        <source>the picture folder &quot;%1&quot; holds no picture that can be shown</source>
        <translation>图片目录“%1”中没有能显示的图片</translation>
    </message>
    <message>
        <source>%1; the program&apos;s own pictures are shown instead</source>
        <translation>%1，改为显示本程序自带的图片</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: there is no such file</source>
        <translation>“%1”：没有这个文件</translation>
    </message>
</context>
<context>
    <name>ViewerController</name>
    <message>
        <source>Cannot read the pictures that come with this program.</source>
        <translation>无法读取本程序所带的图片。</translation>
    </message>
    <message>
        <source>Cannot show this picture.</source>
        <translation>无法显示这张图片。</translation>
    </message>
    <message>
        <source>Cannot set the wallpaper.</source>
        <translation>无法设为桌面背景。</translation>
    </message>
    <message>
        <source>The position must be given in whole numbers; the wallpaper was not changed.</source>
        <translation>指定位置要填整数，桌面背景没有改变。</translation>
    </message>
    <message>
        <source>The wallpaper was saved as %1, but the desktop did not take it.</source>
        <translation>桌面背景图片已存为%1，但桌面没有更新。</translation>
    </message>
    <message>
        <source>Not all pictures were saved to the folder %1.</source>
        <translation>图片没有全部释放到%1目录下。</translation>
    </message>
    <message>
        <source>The pictures are saved to the folder %1</source>
        <translation>释放图片到%1目录下</translation>
    </message>
</context>
<context>
    <name>vistrel::PhotosDialog</name>
    <message>
        <source>Date taken</source>
        <translation>拍摄日期</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>地点</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Title</source>
        <comment>the title of a bundle of pictures</comment>
        <translation>标题</translation>
    </message>
    <message>
        <source>Bottom left</source>
        <translation>左下角</translation>
    </message>
    <message>
        <source>Bottom right</source>
        <translation>右下角</translation>
    </message>
    <message>
        <source>Top left</source>
        <translation>左上角</translation>
    </message>
    <message>
        <source>Top right</source>
        <translation>右上角</translation>
    </message>
    <message>
        <source>Letterbox</source>
        <translation>留边</translation>
    </message>
    <message>
        <source>Crop to fill</source>
        <translation>裁剪填满</translation>
    </message>
    <message>
        <source>Blurred copy behind</source>
        <translation>模糊背景</translation>
    </message>
    <message>
        <source>Crop or blur</source>
        <translation>裁剪或模糊</translation>
    </message>
    <message>
        <source>Random</source>
        <translation>随机</translation>
    </message>
    <message>
        <source>Shuffled, each once</source>
        <translation>洗牌（每张一次）</translation>
    </message>
    <message>
        <source>By file name</source>
        <translation>按文件名</translation>
    </message>
    <message>
        <source>By date taken</source>
        <translation>按拍摄日期</translation>
    </message>
    <message>
        <source>On this day first</source>
        <translation>历年今日优先</translation>
    </message>
    <message>
        <source>Photos</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Caption</source>
        <translation>图片说明</translation>
    </message>
    <message>
        <source>Corner:</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Fitted pictures</source>
        <translation>自动缩放的图片</translation>
    </message>
    <message>
        <source>Fill:</source>
        <translation>填充</translation>
    </message>
    <message>
        <source>Crop at most:</source>
        <translation>最多裁剪</translation>
    </message>
    <message>
        <source>Show portrait pictures in pairs</source>
        <translation>竖幅图片成对显示</translation>
    </message>
    <message>
        <source>Order and monitors</source>
        <translation>顺序和显示器</translation>
    </message>
    <message>
        <source>Order:</source>
        <translation>图片顺序</translation>
    </message>
    <message>
        <source>Include subfolders</source>
        <translation>包括子目录</translation>
    </message>
    <message>
        <source>Same picture on every monitor</source>
        <translation>所有显示器显示同一张图片</translation>
    </message>
    <message>
        <source>Wayland session</source>
        <translation>Wayland 会话</translation>
    </message>
    <message>
        <source>Start the show when the session is idle</source>
        <translation>会话空闲时启动屏保</translation>
    </message>
</context>
<context>
    <name>vistrel::TMainForm</name>
    <message>
        <source>Screen saver</source>
        <translation>屏保</translation>
    </message>
</context>
<context>
    <name>vistrel::TSetForm</name>
    <message>
        <source>Screen saver</source>
        <translation>屏保</translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation>设置选项...</translation>
    </message>
    <message>
        <source>Set as wallpaper</source>
        <translation>设为桌面背景</translation>
    </message>
    <message>
        <source>Save pictures…</source>
        <translation>释放图片...</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>上一张</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一张</translation>
    </message>
    <message>
        <source>About…</source>
        <translation>关于...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Wallpaper</source>
        <translation>桌面选项</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Tile</source>
        <translation>平铺</translation>
    </message>
    <message>
        <source>Stretch</source>
        <translation>拉伸</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>指定位置</translation>
    </message>
</context>
<context>
    <name>vistrel::TSetupForm</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Clear previous picture</source>
        <translation>清除前面图像</translation>
    </message>
    <message>
        <source>Fit pictures to the screen</source>
        <translation>自动缩放图片</translation>
    </message>
    <message>
        <source>Random transitions</source>
        <translation>随机特效</translation>
    </message>
    <message>
        <source>Transition delay</source>
        <translation>特效延迟</translation>
    </message>
    <message>
        <source>Transition step</source>
        <translation>特效步长</translation>
    </message>
    <message>
        <source>Picture interval</source>
        <translation>图片间隔</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>Use pictures from a folder</source>
        <translation>使用其它图片</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>输入图片目录</translation>
    </message>
    <message>
        <source>Background picture</source>
        <translation>背景图片</translation>
    </message>
    <message>
        <source>Use a background picture</source>
        <translation>使用背景图片</translation>
    </message>
    <message>
        <source>Use the desktop</source>
        <translation>使用桌面背景</translation>
    </message>
    <message>
        <source>Picture file:</source>
        <translation>选择背景图片</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>选择背景颜色</translation>
    </message>
    <message>
        <source>Cannot save the settings to %1.</source>
        <translation>无法保存设置到%1。</translation>
    </message>
    <message>
        <source>%1 s</source>
        <comment>a number of seconds</comment>
        <translation>%1秒</translation>
    </message>
    <message>
        <source>Photos…</source>
        <translation>照片...</translation>
    </message>
    <message>
        <source>Cannot change the idle start entry %1.</source>
        <translation>无法更改空闲启动项%1。</translation>
    </message>
</context>
</TS>
