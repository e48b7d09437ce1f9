<?xml version="1.0" encoding="UTF-8"?>
<tileset name="old_form" tilewidth="8" tileheight="8">
 <image source="../tiles8.png"/>
 <tile id="7">
  <properties>
   <property name="type" type="int" value="5"/>
  </properties>
 </tile>
</tileset>
