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
    <name>Preview</name>
    <message>
        <source>Please press Settings</source>
        <translation>请按设置键</translation>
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
